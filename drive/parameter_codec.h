#pragma once
// Conversions between the drive's configuration registers and the texts of the parameter form.
// Pure functions: no window, no serial port. "To text" is what a read shows, "to register" what a save
// writes; integer texts follow ParseInt, decimal texts ParseDecimal (common/text_number.h).

#include "modbus/register_values.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vexlor {

// 32-bit values, float bits and reply words: modbus/register_values.h.

// --- 3000 device address: the low byte shown unsigned; a text writes its low 8 bits, high byte 0 ---
std::string DeviceAddrText(std::uint16_t reg);
std::uint16_t DeviceAddrRegister(std::string_view text);

// --- 3001 step subdivision: shown unsigned; a text writes its low 16 bits ---
std::string IndexerText(std::uint16_t reg);
std::uint16_t IndexerRegister(std::string_view text);
bool IsAcceptedIndexer(std::uint16_t reg); // 1, 2, 4, ... 128

// --- 3003 baud rate: shown unsigned (0x9600 shows 38400); a text writes its low 16 bits ---
std::string DriveBaudText(std::uint16_t reg);
std::uint16_t DriveBaudRegister(std::string_view text);
bool IsAcceptedDriveBaud(std::uint16_t reg); // 2400, 4800, 9600, 19200, 38400

// --- 3010-3011, 3014-3015 step counts: signed 32-bit ---
std::string StepCountText(std::uint16_t high, std::uint16_t low);
std::uint32_t StepCountValue(std::string_view text); // two's complement, high word first on the wire

// --- 3020 static current ratio: shown as signed 16-bit; a text writes its low 16 bits ---
std::string StaticCurrentText(std::uint16_t reg);
std::uint16_t StaticCurrentRegister(std::string_view text);

// --- 3025-3026 running drop-current ratio: a fraction shown as whole percent ---
// The fraction times 100 (single precision), to the nearest whole percent, so every percent 0..100
// typed and stored reads back as typed. A value the drive sends that is no number shows 0; one beyond
// the int range shows the nearest end of that range.
int DropRatioPercent(float fraction);
std::string DropRatioText(float fraction);
// The typed percent rounded to single precision, divided by 100 in double precision, rounded again.
float DropRatioValue(std::string_view text);

// --- 3027-3028, 3036-3037, 3038-3039 speeds in rpm: one decimal; a text rounded to single precision ---
std::string SpeedText(float rpm);
float SpeedValue(std::string_view text);

// Label 1054 after a good read of block 3: drop-current speed and percent.
std::string DropCurrentLabelText(float dropRpm, int percent);
// Its template text, shown until the first good read.
extern const char *const kDropCurrentLabelTemplate;

} // namespace vexlor

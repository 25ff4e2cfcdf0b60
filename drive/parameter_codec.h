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

// The encodings of the parameter table (drive/parameter_fields.h names the field of each).

// --- a register whose low byte is shown unsigned; a text writes its low 8 bits, high byte 0 ---
std::string Low8Text(std::uint16_t reg);
std::uint16_t Low8Register(std::string_view text);

// --- a 16-bit register shown unsigned (0x9600 shows 38400), or signed (0xFFFF shows -1) ---
std::string Unsigned16Text(std::uint16_t reg);
std::string Signed16Text(std::uint16_t reg);
// A text writes its low 16 bits.
std::uint16_t Low16Register(std::string_view text);

// --- a signed 32-bit pair ---
std::string Int32Text(std::uint16_t high, std::uint16_t low);
std::uint32_t Int32Value(std::string_view text); // two's complement, high word first on the wire

// The save's checks of two fields: the step subdivision and the drive's baud rate.
bool IsAcceptedIndexer(std::uint16_t reg);   // 1, 2, 4, ... 128
bool IsAcceptedDriveBaud(std::uint16_t reg); // 2400, 4800, 9600, 19200, 38400

// --- a float fraction shown as whole percent (the running drop-current ratio) ---
// The fraction times 100 (single precision), to the nearest whole percent, so every percent 0..100
// typed and stored reads back as typed. A value the drive sends that is no number shows 0; one beyond
// the int range shows the nearest end of that range.
int PercentOf(float fraction);
std::string PercentText(float fraction);
// The typed percent rounded to single precision, divided by 100 in double precision, rounded again.
float PercentValue(std::string_view text);

// --- a float speed in rpm: one decimal; a text rounded to single precision ---
std::string SpeedText(float rpm);
float SpeedValue(std::string_view text);

// The drop-current line after a good read of block 3: drop-current speed and percent.
std::string DropCurrentLabelText(float dropRpm, int percent);
// Its template text, shown until the first good read.
extern const char *const kDropCurrentLabelTemplate;

} // namespace vexlor

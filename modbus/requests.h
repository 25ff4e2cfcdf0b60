#pragma once
// Builders of the three requests the tool sends. Every 16-bit field travels high byte first; the CRC
// of all bytes before it follows, low byte first.

#include "modbus/frame_buffer.h"

#include <cstdint>

namespace vexlor {

constexpr std::uint8_t kFunctionRead = 0x03;
constexpr std::uint8_t kFunctionWriteSingle = 0x06;
constexpr std::uint8_t kFunctionWriteMultiple = 0x10;

// Expected length of a function 03 reply to a read of count registers: (2N + 5) in 8 bits.
inline std::uint8_t ExpectedReadReplyLength(std::uint16_t count) {
    return static_cast<std::uint8_t>(2u * (count & 0xFFu) + 5u);
}

// Function 03: slave, 03, first register, count, CRC (8 bytes).
void BuildReadRequest(std::uint8_t slave, std::uint16_t firstRegister, std::uint16_t count,
                      std::uint8_t out[8]);

// Function 06: slave, 06, register, value, CRC (8 bytes).
void BuildWriteSingleRequest(std::uint8_t slave, std::uint16_t reg, std::uint16_t value, std::uint8_t out[8]);

// Function 16 in request.data: header (slave, 0x10, first register, count, byte count B = 2N in 8 bits)
// around the B data bytes the caller put at data[7..], then the CRC; fills txCrcLo, txCrcHi and
// txLength ((B + 9) in 8 bits). Returns false and changes nothing when the request would not fit the
// data area (a byte count 2N, in 8 bits, above 246: counts 124 to 127 and their kin modulo 128).
bool BuildWriteMultipleRequest(std::uint8_t slave, std::uint16_t firstRegister, std::uint16_t count,
                               FrameBuffer &request);

} // namespace vexlor

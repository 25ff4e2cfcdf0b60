#pragma once
// The Modbus CRC-16: reflected polynomial 0xA001, initial value 0xFFFF, no final XOR. Put into a frame,
// the low byte is sent first. Check value over "123456789": 0x4B37.

#include <cstdint>

namespace vexlor {

// CRC of length bytes; a length of 0 or less gives 0xFFFF.
std::uint16_t ModbusCrc16(const std::uint8_t *data, std::int32_t length);

// The CRC a received frame of n bytes carries in its last two bytes (low byte first). n >= 2.
inline std::uint16_t ReceivedCrc(const std::uint8_t *frame, int n) {
    return static_cast<std::uint16_t>(frame[n - 1] << 8 | frame[n - 2]);
}

} // namespace vexlor

#pragma once
// Building reply frames in tests (header only, for the suites of both platforms).

#include "common/modbus_crc16.h"

#include <cstdint>
#include <vector>

namespace vexlor::test {

using Bytes = std::vector<std::uint8_t>;

// The frame with its CRC appended, low byte first, as a drive would send it.
inline Bytes WithCrc(Bytes frame) {
    const std::uint16_t crc = ModbusCrc16(frame.data(), static_cast<int>(frame.size()));
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
    return frame;
}

} // namespace vexlor::test

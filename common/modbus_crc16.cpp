#include "common/modbus_crc16.h"

#include <array>

namespace vexlor {
namespace {

// One table entry per byte value: the eight shift-and-xor rounds done ahead of time.
constexpr std::array<std::uint16_t, 256> MakeTable() {
    std::array<std::uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1u) ? (crc >> 1) ^ 0xA001u : crc >> 1;
        table[i] = static_cast<std::uint16_t>(crc);
    }
    return table;
}
constexpr auto kTable = MakeTable();

} // namespace

std::uint16_t ModbusCrc16(const std::uint8_t *data, std::int32_t length) {
    unsigned crc = 0xFFFF;
    for (std::int32_t i = 0; i < length; ++i)
        crc = (crc >> 8) ^ kTable[(crc ^ data[i]) & 0xFFu];
    return static_cast<std::uint16_t>(crc);
}

} // namespace vexlor

#pragma once
// The Modbus TCP (MBAP) form of RTU frames, for the network tests of both platforms (header only, no
// POSIX or Winsock part).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vexlor::test {

// The MBAP frame of an RTU frame (its CRC dropped) with transaction id tid and, when lengthField is
// given (>= 0), that value in the length field instead of the true one.
inline std::vector<std::uint8_t> Mbap(const std::vector<std::uint8_t> &rtu, std::uint16_t tid,
                                      int lengthField = -1) {
    const int length = lengthField >= 0 ? lengthField : static_cast<int>(rtu.size()) - 2;
    std::vector<std::uint8_t> frame{
        static_cast<std::uint8_t>(tid >> 8),    static_cast<std::uint8_t>(tid),   0, 0,
        static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)};
    for (std::size_t i = 0; i + 2 < rtu.size(); ++i)
        frame.push_back(rtu[i]);
    return frame;
}

// The transaction id of an MBAP frame (0 for one shorter than two bytes).
inline std::uint16_t TidOf(const std::vector<std::uint8_t> &mbap) {
    return static_cast<std::uint16_t>(mbap.size() >= 2 ? mbap[0] << 8 | mbap[1] : 0);
}

} // namespace vexlor::test

#pragma once
// The record in which a function 03 transaction receives its reply and a function 16 transaction builds
// its request. The data area holds 255 bytes, the longest reply any register count can ask for (the
// expected length 2N + 5 is an 8-bit value), and the bookkeeping fields lie apart from it, so no reply
// can run over them.

#include <cstdint>

namespace vexlor {

struct FrameBuffer {
    static constexpr int kDataSize = 255;
    std::uint8_t data[kDataSize] = {};
    std::uint8_t rxCrcHi = 0;  // function 03: copy of the last byte received
    std::uint8_t rxCrcLo = 0;  // function 03: copy of the next-to-last byte received
    std::uint8_t rxLength = 0; // function 03: expected reply length, 2N + 5 in 8 bits
    std::uint8_t txCrcLo = 0;  // function 16: low byte of the request's CRC
    std::uint8_t txCrcHi = 0;  // function 16: high byte of the request's CRC
    std::uint8_t txLength = 0; // function 16: request length, CRC included (9 + 2N)

    void Clear() { *this = FrameBuffer(); }
};

} // namespace vexlor

#pragma once
// Register values as they travel: every register high byte first, a 32-bit value (signed integer or
// IEEE 754 single-precision float) in two registers with the high 16 bits in the lower-numbered one, so
// its four bytes go most significant first. Pure functions; nothing here reads or writes a port.

#include "modbus/frame_buffer.h"

#include <cstdint>
#include <cstring>

namespace vexlor {

// The float whose IEEE 754 pattern is bits, and back. Every pattern converts, NaNs included.
inline float FloatFromBits(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
inline std::uint32_t FloatBits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A 32-bit value from the words of its two registers (high word from the lower-numbered register),
// and the two words of a value.
inline std::uint32_t JoinWords(std::uint16_t high, std::uint16_t low) {
    return static_cast<std::uint32_t>(high) << 16 | low;
}
inline std::uint16_t HighWord(std::uint32_t value) {
    return static_cast<std::uint16_t>(value >> 16);
}
inline std::uint16_t LowWord(std::uint32_t value) {
    return static_cast<std::uint16_t>(value);
}

// One register word from two bytes, high byte first, and the two bytes of a word. bytes must hold 2.
inline std::uint16_t WordAt(const std::uint8_t *bytes) {
    return static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]);
}
inline void PutWord(std::uint8_t *out, std::uint16_t word) {
    out[0] = static_cast<std::uint8_t>(word >> 8);
    out[1] = static_cast<std::uint8_t>(word);
}

// A 32-bit value from four bytes, most significant first, and the four bytes of a value. 4 bytes each.
inline std::uint32_t Value32At(const std::uint8_t *bytes) {
    return JoinWords(WordAt(bytes), WordAt(bytes + 2));
}
inline void PutValue32Bytes(std::uint8_t *out, std::uint32_t value) {
    PutWord(out, HighWord(value));
    PutWord(out + 2, LowWord(value));
}

// Register k (from 0) of a function 03 reply frame: bytes 3 + 2k (high) and 4 + 2k (low). The caller
// makes sure the frame holds k + 1 registers (a reply that passed its length check holds them all).
inline std::uint16_t ReplyWord(const std::uint8_t *frame, int k) {
    return WordAt(frame + 3 + 2 * k);
}

// The count register words into a function 16 request, from data byte 7 on, each high byte first.
// count is at most (FrameBuffer::kDataSize - 9) / 2; a larger count puts only that many.
inline void PutRegisters(FrameBuffer &request, const std::uint16_t *words, int count) {
    constexpr int kMaxWords = (FrameBuffer::kDataSize - 9) / 2;
    for (int k = 0; k < count && k < kMaxWords; ++k)
        PutWord(request.data + 7 + 2 * k, words[k]);
}

// A one-register function 16 request's data: the word at data bytes 7 and 8.
inline void PutValue16(FrameBuffer &request, std::uint16_t value) {
    PutRegisters(request, &value, 1);
}

// A two-register function 16 request's data: the four bytes of value, most significant first, at data
// bytes 7 to 10.
inline void PutValue32(FrameBuffer &request, std::uint32_t value) {
    const std::uint16_t words[2] = {HighWord(value), LowWord(value)};
    PutRegisters(request, words, 2);
}

} // namespace vexlor

#pragma once
// The four data bytes (most significant first) that a motion command sends for a typed text. Pure.

#include <array>
#include <cstdint>
#include <string_view>

namespace vexlor {

using ValueBytes = std::array<std::uint8_t, 4>;

ValueBytes ValueBytesOf(std::uint32_t value);

// Position, forward, reverse: the integer text as a 32-bit two's-complement value ("-1" -> FF FF FF FF).
ValueBytes IntegerTextBytes(std::string_view text);

// Change speed: the decimal text rounded to single precision, its bit pattern ("300" -> 43 96 00 00).
ValueBytes FloatTextBytes(std::string_view text);

} // namespace vexlor

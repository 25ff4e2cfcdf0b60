#pragma once
// Text-to-number rules shared by every field of the tool.
//
// Integer texts: leading white space (space, \t, \n, \v, \f, \r), an optional sign, then decimal
// digits up to the first other character. A text without digits gives 0. A value beyond the signed
// 32-bit range saturates at INT32_MAX / INT32_MIN, as the C library's conversions do; callers then cut
// the result to the width of their destination (8 or 16 low bits) without a range check.
//
// Decimal texts: leading white space, an optional sign, digits with an optional decimal point and an
// optional exponent (e or E, optional sign, digits). Only that notation is read: no hexadecimal
// floats, no "inf" or "nan". A text without a number gives 0. The value is correctly rounded; a
// magnitude beyond double's range gives +/-infinity, one below its smallest gives 0.

#include <cstdint>
#include <optional>
#include <string_view>

namespace vexlor {

// The integer rule above. Never fails.
std::int32_t ParseInt(std::string_view text);

// The decimal rule above. Never fails.
double ParseDecimal(std::string_view text);

// ParseDecimal rounded to single precision, the form every float field of the drive takes.
float ParseFloat(std::string_view text);

// Low 8 and low 16 bits of an integer text: the cut that addresses and registers take.
inline std::uint8_t ParseLow8(std::string_view text) {
    return static_cast<std::uint8_t>(ParseInt(text));
}
inline std::uint16_t ParseLow16(std::string_view text) {
    return static_cast<std::uint16_t>(ParseInt(text));
}

// Strict numbers, for a value that must not be guessed at (a parameter about to be written, a number on
// the command line): the whole text is the number, spaces and tabs around it aside; nothing else is
// taken, not even a line end: no key puts one into a field, and a pasted text that still carries one
// ("5\r") is refused rather than guessed at. The window's fields and the shell both read by this rule.

// The blanks allowed around a strict number (and around an item of a number list).
inline constexpr std::string_view kNumberBlanks = " \t";

// A whole decimal number in [min, max] ("+5" and "-5" too, "5x", "5.0" and "" not).
std::optional<std::int64_t> StrictInteger(std::string_view text, std::int64_t min, std::int64_t max);
// A decimal number by the notation above (digits, optional point and exponent), finite: "1,5", "inf",
// "nan", "0x10" and "" are refused.
std::optional<double> StrictDecimal(std::string_view text);
// StrictDecimal rounded to single precision, refused when that overflows ("1e39").
std::optional<float> StrictFloat(std::string_view text);

} // namespace vexlor

#pragma once
// Command-line numbers and lists of them are checked strictly: a script that passes a wrong word or
// mistypes a list should hear about it before anything is sent, not send register 0.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vexlor {

// A whole decimal number in [min, max], nothing else around it (leading/trailing blanks allowed).
std::optional<std::int64_t> StrictInteger(const std::string &text, std::int64_t min, std::int64_t max);

// A decimal number (digits, optional point and exponent), nothing else around it.
std::optional<double> StrictDecimal(const std::string &text);

// A decimal number that stays finite in single precision (the drive's floats): "1e39" is refused as
// well as "inf" and "nan". Returns the number rounded to single precision.
std::optional<float> StrictFloat(const std::string &text);

// A list: "1,2,5", "1-8", "1-3,7" for slave addresses, "9600,19200" for baud rates. Items separated by
// commas; each item a whole number in [min, max] or, with ranges, "A-B" with A <= B. Blanks around
// items are allowed. Returns the numbers in the order given, or nothing with error set (an empty item,
// a word, a number out of range, a falling range, a number given twice).
std::optional<std::vector<std::int64_t>> ParseNumberList(const std::string &text, std::int64_t min,
                                                         std::int64_t max, bool ranges, std::string &error);

} // namespace vexlor

#pragma once
// Command-line numbers are checked strictly: a script that passes a wrong word should hear about it,
// not send register 0.

#include <cstdint>
#include <optional>
#include <string>

namespace vexlor {

// A whole decimal number in [min, max], nothing else around it (leading/trailing blanks allowed).
std::optional<std::int64_t> StrictInteger(const std::string &text, std::int64_t min, std::int64_t max);

// A decimal number (digits, optional point and exponent), nothing else around it.
std::optional<double> StrictDecimal(const std::string &text);

// A decimal number that stays finite in single precision (the drive's floats): "1e39" is refused as
// well as "inf" and "nan". Returns the number rounded to single precision.
std::optional<float> StrictFloat(const std::string &text);

} // namespace vexlor

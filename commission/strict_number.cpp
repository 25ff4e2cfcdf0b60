#include "commission/strict_number.h"

#include <charconv>
#include <cmath>

namespace vexlor {
namespace {

std::string Trimmed(const std::string &text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Drops a leading '+' of a trimmed text. False when a '-' follows it: one sign at most, so "+-5" is
// refused, not read as -5.
bool DropPlus(std::string &t) {
    if (t.empty() || t[0] != '+')
        return true;
    t.erase(0, 1);
    return t.empty() || t[0] != '-';
}

} // namespace

std::optional<std::int64_t> StrictInteger(const std::string &text, std::int64_t min, std::int64_t max) {
    std::string t = Trimmed(text);
    if (!DropPlus(t))
        return std::nullopt;
    std::int64_t value = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), value);
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size() || value < min || value > max)
        return std::nullopt;
    return value;
}

std::optional<double> StrictDecimal(const std::string &text) {
    std::string t = Trimmed(text);
    if (!DropPlus(t))
        return std::nullopt;
    // Only digits, point, sign and exponent: no "inf", "nan" or hexadecimal floats.
    if (t.empty() || t.find_first_not_of("0123456789.eE+-") != std::string::npos)
        return std::nullopt;
    double value = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), value);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<float> StrictFloat(const std::string &text) {
    const auto value = StrictDecimal(text);
    if (!value)
        return std::nullopt;
    const float rounded = static_cast<float>(*value);
    if (!std::isfinite(rounded))
        return std::nullopt;
    return rounded;
}

} // namespace vexlor

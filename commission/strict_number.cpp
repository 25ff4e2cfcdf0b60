#include "commission/strict_number.h"

#include <algorithm>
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

std::vector<std::string> SplitAt(const std::string &text, char separator) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        const auto end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

std::string Range(std::int64_t min, std::int64_t max) {
    return std::to_string(min) + " to " + std::to_string(max);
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

std::optional<std::vector<std::int64_t>> ParseNumberList(const std::string &text, std::int64_t min,
                                                         std::int64_t max, bool ranges, std::string &error) {
    std::vector<std::int64_t> out;
    for (const std::string &item : SplitAt(text, ',')) {
        // A '-' after the first non-blank character separates a range; a leading one is a sign.
        const auto first = item.find_first_not_of(" \t");
        const auto dash = first == std::string::npos ? std::string::npos : item.find('-', first + 1);
        std::int64_t low = 0, high = 0;
        if (ranges && dash != std::string::npos) {
            const auto a = StrictInteger(item.substr(0, dash), min, max);
            const auto b = StrictInteger(item.substr(dash + 1), min, max);
            if (!a || !b) {
                error = "'" + item + "' is not a range of numbers from " + Range(min, max);
                return std::nullopt;
            }
            if (*a > *b) {
                error = "'" + item + "' runs backwards";
                return std::nullopt;
            }
            low = *a;
            high = *b;
        } else {
            const auto v = StrictInteger(item, min, max);
            if (!v) {
                error = (item.find_first_not_of(" \t") == std::string::npos ? std::string("an empty item")
                                                                            : "'" + item + "'") +
                        " is not a number from " + Range(min, max);
                return std::nullopt;
            }
            low = high = *v;
        }
        for (std::int64_t n = low; n <= high; ++n) {
            if (std::find(out.begin(), out.end(), n) != out.end()) {
                error = std::to_string(n) + " is given twice";
                return std::nullopt;
            }
            out.push_back(n);
        }
    }
    return out;
}

} // namespace vexlor

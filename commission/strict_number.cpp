/*
 * Reads a comma-separated list of whole numbers and ranges into one flat vector, or stops at the
 * first bad item with an error. SplitAt cuts the text, each item becomes a low and a high end, and
 * one shared loop appends the numbers and looks for repeats, so "1-3,2" fails just as "2,2" does.
 */
#include "commission/strict_number.h"

#include <algorithm>

namespace vexlor {
namespace {

std::vector<std::string> SplitAt(const std::string &text, char separator) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        const auto end = text.find(separator, start);
        // The last part runs to the end of the text, so "1," gives "1" and an empty part, and an
        // empty text gives one empty part; ParseNumberList then reports an empty item.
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

std::optional<std::vector<std::int64_t>> ParseNumberList(const std::string &text, std::int64_t min,
                                                         std::int64_t max, bool ranges, std::string &error) {
    std::vector<std::int64_t> out;
    for (const std::string &item : SplitAt(text, ',')) {
        // A '-' after the first non-blank character separates a range; a leading one is a sign.
        const auto first = item.find_first_not_of(kNumberBlanks);
        // For "-5--2" the search starts behind the leading sign and finds the dash at index 2,
        // which splits the item into "-5" and "-2".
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
                error = (first == std::string::npos ? std::string("an empty item") : "'" + item + "'") +
                        " is not a number from " + Range(min, max);
                return std::nullopt;
            }
            low = high = *v;
        }
        // Both ends lie within min and max, so a range adds at most max - min + 1 numbers; a
        // single number passes through once.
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

/*
 * Two families of number readers work here. The lenient ones, ParseInt and ParseDecimal, move an
 * index over the text with the Skip helpers, stop at the first character that does not fit and
 * fall back to 0. The strict ones trim blanks, drop a plus sign and give the rest to
 * std::from_chars, accepting the value only if the whole rest was consumed. The float forms call
 * the double forms and narrow the result. No state is kept between calls.
 */
#include "common/text_number.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace vexlor {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Skips leading blanks and an optional sign; returns true for a minus sign.
bool SkipBlanksAndSign(std::string_view text, std::size_t &i) {
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    return negative;
}

std::size_t SkipDigits(std::string_view text, std::size_t i) {
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    return i;
}

// Rough decimal order of magnitude of a scanned number (digits, point, exponent): positive when the
// value is at least 1. Used only to tell an overflow from an underflow.
long DecimalMagnitude(const std::string &number) {
    // Works on the text, since the value itself could not be represented. "1e400" has one whole
    // digit and exponent 400, which gives 401 and means overflow; "0.001e-400" has two zeros after
    // the point, which gives -400 - 2 = -402 and means underflow.
    long exponent = 0;
    const auto ePos = number.find_first_of("eE");
    if (ePos != std::string::npos)
        exponent = static_cast<long>(ParseInt(std::string_view(number).substr(ePos + 1)));
    // Without an exponent ePos is npos, and substr then keeps the whole text as the mantissa.
    const std::string mantissa = number.substr(0, ePos);
    const auto point = mantissa.find('.');
    const std::string whole = mantissa.substr(0, point);
    const auto firstNonZero = whole.find_first_not_of('0');
    if (firstNonZero != std::string::npos)
        return exponent + static_cast<long>(whole.size() - firstNonZero);
    const std::string fraction = point == std::string::npos ? std::string() : mantissa.substr(point + 1);
    const auto lead = fraction.find_first_not_of('0');
    return exponent - static_cast<long>(lead == std::string::npos ? fraction.size() : lead);
}

} // namespace

std::int32_t ParseInt(std::string_view text) {
    std::size_t i = 0;
    const bool negative = SkipBlanksAndSign(text, i);
    // Accumulate in 64 bits and stop growing once past the 32-bit range.
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                                        : std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        // The test after each digit keeps value below ten times the limit plus ten, so the 64-bit
        // sum cannot overflow however long the text is.
        value = value * 10 + (text[i] - '0');
        if (value > limit) {
            value = limit;
            break;
        }
    }
    // With a minus sign the limit is 2147483648, one more than the positive one, so "-2147483649"
    // stops there and the negation gives exactly INT32_MIN.
    return static_cast<std::int32_t>(negative ? -value : value);
}

double ParseDecimal(std::string_view text) {
    std::size_t i = 0;
    const bool negative = SkipBlanksAndSign(text, i);
    const std::size_t start = i;
    std::size_t end = SkipDigits(text, i);
    bool haveDigits = end > start;
    // Digits on one side of the point are enough: "5." and ".5" are both read, while "." alone
    // leaves haveDigits false and gives 0.
    if (end < text.size() && text[end] == '.') {
        const std::size_t fracEnd = SkipDigits(text, end + 1);
        haveDigits = haveDigits || fracEnd > end + 1;
        end = fracEnd;
    }
    if (!haveDigits)
        return 0.0;
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t e = end + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-'))
            ++e;
        const std::size_t expEnd = SkipDigits(text, e);
        if (expEnd > e)
            end = expEnd; // an exponent counts only with at least one digit
    }
    // from_chars reads the scanned extent exactly (no locale, correctly rounded).
    std::string number(text.substr(start, end - start));
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    // from_chars reports overflow and underflow with the same code and leaves value unchanged, so
    // the order of magnitude has to decide between infinity and 0.
    if (result.ec == std::errc::result_out_of_range)
        value = DecimalMagnitude(number) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    // The scanned extent starts after the sign, so the sign is put back here, for infinity as
    // well.
    return negative ? -value : value;
}

float ParseFloat(std::string_view text) {
    return static_cast<float>(ParseDecimal(text));
}

namespace {

std::string_view Trimmed(std::string_view t) {
    const auto first = t.find_first_not_of(kNumberBlanks);
    // Without this return a text of blanks would call substr with npos as its start, which throws.
    if (first == std::string_view::npos)
        return {};
    return t.substr(first, t.find_last_not_of(kNumberBlanks) - first + 1);
}

// Drops a leading '+'; false when another sign follows it ("+-5").
bool DropPlus(std::string_view &t) {
    // from_chars does not accept a leading plus, so it is removed first. A lone "+" passes as an
    // empty text, which both callers then refuse.
    if (t.empty() || t.front() != '+')
        return true;
    t.remove_prefix(1);
    return t.empty() || (t.front() != '-' && t.front() != '+');
}

} // namespace

std::optional<std::int64_t> StrictInteger(std::string_view text, std::int64_t min, std::int64_t max) {
    std::string_view t = Trimmed(text);
    if (t.empty() || !DropPlus(t))
        return std::nullopt;
    std::int64_t value = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), value);
    // from_chars stops at the first character that does not fit and still reports success, so the
    // pointer test is what refuses "5x". A number beyond 64 bits already fails through ec.
    if (r.ec != std::errc() || r.ptr != t.data() + t.size() || value < min || value > max)
        return std::nullopt;
    return value;
}

std::optional<double> StrictDecimal(std::string_view text) {
    std::string_view t = Trimmed(text);
    if (t.empty() || !DropPlus(t))
        return std::nullopt;
    // Only digits, point, sign and exponent: no "inf", "nan" or hexadecimal floats.
    if (t.empty() || t.find_first_not_of("0123456789.eE+-") != std::string_view::npos)
        return std::nullopt;
    double value = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), value);
    // The character filter alone would let "1-2" through; from_chars stops after the 1 and the
    // pointer test refuses it. Unlike in ParseDecimal, underflow is a refusal too: "1e-400" fails
    // through ec.
    if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<float> StrictFloat(std::string_view text) {
    const std::optional<double> value = StrictDecimal(text);
    if (!value)
        return std::nullopt;
    // Only overflow is refused after the narrowing; a value too small for a float, such as 1e-60,
    // becomes 0 and is accepted.
    const auto rounded = static_cast<float>(*value);
    if (!std::isfinite(rounded))
        return std::nullopt;
    return rounded;
}

} // namespace vexlor

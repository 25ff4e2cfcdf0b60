/*
 * Converts between hexadecimal bytes and a float by way of one 32-bit pattern. HexToFloat cuts the
 * text into tokens, asks IsHexNumber whether to report each one and takes its byte from
 * HexStrToInt, so a bad token is reported and still enters the pattern. FloatToHex reads its text
 * leniently: one without a number gives four zero bytes.
 */
#include "console/value_converter.h"

#include "common/text_number.h"
#include "modbus/register_values.h"

#include <cstdio>

namespace vexlor {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsHexNumber(std::string_view token) {
    // The token "ffffffff" also wraps to -1; it passes the digit check below and so is not
    // reported.
    const std::int32_t v = HexStrToInt(token);
    if (v != -1 && v != -2)
        return true;
    // -1 and -2 are also the values of real tokens: check the token itself.
    std::size_t i = (!token.empty() && (token[0] == '+' || token[0] == '-')) ? 1 : 0;
    if (i >= token.size())
        return false;
    for (; i < token.size(); ++i)
        if (HexDigit(token[i]) < 0)
            return false;
    return true;
}

} // namespace

std::int32_t HexStrToInt(std::string_view token) {
    if (token.empty())
        return -1;
    std::size_t i = 0;
    std::int32_t sign = 1;
    if (token[0] == '+' || token[0] == '-') {
        if (token.size() == 1)
            return -1;
        sign = token[0] == '-' ? -1 : 1;
        i = 1;
    }
    std::uint32_t value = 0;
    for (; i < token.size(); ++i) {
        const int d = HexDigit(token[i]);
        if (d < 0)
            return -2;
        value = value * 16u + static_cast<std::uint32_t>(d);
    }
    // The sign is applied in unsigned arithmetic, where wrapping is well defined.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(sign) * value);
}

HexToFloatResult HexToFloat(std::string_view hexText) {
    HexToFloatResult result;
    std::string_view s = hexText;
    std::uint32_t acc = 0;
    auto take = [&](std::string_view token) {
        if (!IsHexNumber(token))
            result.badTokens.emplace_back(token);
        // Each token moves the earlier ones up by a byte. "3f 80 00 00" gives 0x3F800000, shown as
        // 1.00, but "3f 80" alone gives 0x00003F80, shown as 0.00.
        acc = acc * 256u + (static_cast<std::uint32_t>(HexStrToInt(token)) & 0xFFu);
    };
    // Whatever follows the fourth token is dropped without being reported.
    for (int pass = 0; pass < 4; ++pass) {
        const std::size_t space = s.find(' ');
        // An empty text still yields one empty token, so the pattern becomes 0xFF with one bad
        // token. A leading space gives an empty token too, as does a trailing one while passes
        // remain.
        if (s.empty() || space == std::string_view::npos) {
            take(s);
            break;
        }
        take(s.substr(0, space));
        s = s.substr(space + 1);
        const std::size_t rest = s.find_first_not_of(' ');
        s = rest == std::string_view::npos ? std::string_view() : s.substr(rest);
    }
    result.pattern = acc;
    char text[64];
    std::snprintf(text, sizeof text, "%0.2f", static_cast<double>(FloatFromBits(acc)));
    result.floatText = text;
    return result;
}

std::string FloatToHex(std::string_view floatText) {
    const std::uint32_t b = FloatBits(ParseFloat(floatText));
    char text[16];
    std::snprintf(text, sizeof text, "%02x %02x %02x %02x", b >> 24, (b >> 16) & 0xFFu, (b >> 8) & 0xFFu,
                  b & 0xFFu);
    return text;
}

} // namespace vexlor

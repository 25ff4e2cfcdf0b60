#include "modbus/echo.h"

namespace vexlor {

std::string EchoLine(std::string_view prefix, const std::uint8_t *bytes, int count) {
    static const char kHex[] = "0123456789abcdef";
    std::string line(prefix);
    line.reserve(prefix.size() + 3 * static_cast<std::size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) {
        line.push_back(' ');
        line.push_back(kHex[bytes[i] >> 4]);
        line.push_back(kHex[bytes[i] & 0x0F]);
    }
    return line;
}

std::string EchoLineWithLength(std::string_view prefixBefore, int length, std::string_view prefixAfter,
                               const std::uint8_t *bytes, int count) {
    std::string prefix(prefixBefore);
    prefix += std::to_string(length);
    prefix += prefixAfter;
    return EchoLine(prefix, bytes, count);
}

} // namespace vexlor

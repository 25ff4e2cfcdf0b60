#include "common/utc_text.h"

namespace vexlor {

std::string UtcText(std::time_t when, const char *format) {
    std::tm utc{};
    gmtime_r(&when, &utc);
    char text[64];
    const std::size_t n = std::strftime(text, sizeof text, format, &utc);
    return std::string(text, n);
}

std::string LocalText(std::time_t when, const char *format) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[64];
    const std::size_t n = std::strftime(text, sizeof text, format, &local);
    return std::string(text, n);
}

} // namespace vexlor

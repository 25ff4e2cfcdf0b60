/*
 * Formats times through the C calendar functions, which know whole seconds only. Split therefore
 * cuts a time point into seconds and a finished millisecond text, and the two Millis functions
 * append that text after strftime has done the rest.
 */
#include "common/utc_text.h"

#include <cstdio>

namespace vexlor {
namespace {

struct SplitTime {
    std::time_t seconds;
    std::string millis; // ".123"
};

SplitTime Split(std::chrono::system_clock::time_point at) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count();
    // Division truncates toward zero, so 999 is subtracted first to round a negative time down.
    // For -1 ms this gives (-1 - 999) / 1000 = -1 second, and the remainder is -1 + 1000 = 999,
    // written ".999".
    const auto seconds = static_cast<std::time_t>(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
    char millis[8];
    std::snprintf(millis, sizeof millis, ".%03d",
                  static_cast<int>(ms - static_cast<long long>(seconds) * 1000));
    return {seconds, millis};
}

} // namespace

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

std::string IsoUtcMillis(std::chrono::system_clock::time_point at) {
    const SplitTime t = Split(at);
    return UtcText(t.seconds, "%Y-%m-%dT%H:%M:%S") + t.millis + "Z";
}

std::string LocalClockMillis(std::chrono::system_clock::time_point at) {
    const SplitTime t = Split(at);
    return LocalText(t.seconds, "%H:%M:%S") + t.millis;
}

} // namespace vexlor

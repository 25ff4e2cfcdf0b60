// The text form of the traffic events: the lines of vexlorctl --log and of the traffic window's Save.
#include "common/utc_text.h"
#include "modbus/echo.h"
#include "modbus/traffic_tap.h"

#include <cstdio>
#include <ctime>

namespace vexlor {

std::string TrafficTimestamp(std::chrono::system_clock::time_point when) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
    char millis[16];
    std::snprintf(millis, sizeof millis, ".%03dZ", static_cast<int>(ms % 1000));
    return UtcText(static_cast<std::time_t>(ms / 1000), "%Y-%m-%dT%H:%M:%S") + millis;
}

std::string TrafficBytesText(const std::vector<std::uint8_t> &bytes) {
    if (bytes.empty())
        return " -";
    return EchoLine("", bytes.data(), static_cast<int>(bytes.size()));
}

std::string TrafficLogLine(const TrafficEvent &event) {
    const std::string when = TrafficTimestamp(event.when) + " ";
    switch (event.direction) {
    case TrafficDirection::Sent:
        return when + ">" + TrafficBytesText(event.bytes) + " | " + event.summary;
    case TrafficDirection::Received:
        return when + "<" + TrafficBytesText(event.bytes) + " | " + event.summary;
    case TrafficDirection::Note:
        break;
    }
    return when + event.summary;
}

} // namespace vexlor

// The text form of the traffic events: the lines of vexlorctl --log and of the traffic window's Save.
#include "common/utc_text.h"
#include "modbus/echo.h"
#include "modbus/traffic_tap.h"

namespace vexlor {

std::string TrafficBytesText(const std::vector<std::uint8_t> &bytes) {
    if (bytes.empty())
        return " -";
    return EchoLine("", bytes.data(), static_cast<int>(bytes.size()));
}

std::string TrafficLogLine(const TrafficEvent &event) {
    const std::string when = IsoUtcMillis(event.when) + " ";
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

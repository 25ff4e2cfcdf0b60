#pragma once
// The traffic window's summary of a frame in the drive's own terms: the registers by name, 32-bit
// values joined ("当前位置 = 205200" / "current position = 205200", not "1000=3 1001=8592"), in the
// window's language. Window-free.

#include "modbus/traffic_tap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vexlor::app {

// The summary of a request (Sent) or of its good reply (Received; request is the frame it answers, or
// nullptr). Empty for what it does not read so (no reply, a bad CRC, an exception, another slave or
// function, a note): the window then shows the tap's plain summary, which says what went wrong.
std::string DriveSummary(const TrafficEvent &event, const std::vector<std::uint8_t> *request, bool english);

} // namespace vexlor::app

#include "app/traffic_rows.h"

#include "common/utc_text.h"

#include <cstdio>

namespace vexlor::app {

void TrafficRows::OnTraffic(const TrafficEvent &event) {
    if (paused_) {
        ++skipped_;
        return;
    }
    TrafficRow row{event, event.bytes.size()};
    if (row.byteCount > kMaxRowBytes) {
        row.event.bytes.resize(kMaxRowBytes);
        row.event.summary += " (first " + std::to_string(kMaxRowBytes) + " of " +
                             std::to_string(row.byteCount) + " bytes kept)";
    }
    if (rows_.size() == kMaxTrafficRows)
        rows_.pop_front();
    rows_.push_back(std::move(row));
    ++generation_;
}

void TrafficRows::Clear() {
    rows_.clear();
    skipped_ = 0;
    ++generation_;
}

std::string TrafficRows::LogText() const {
    std::string text;
    for (const TrafficRow &row : rows_) {
        text += TrafficLogLine(row.event);
        text += '\n';
    }
    return text;
}

std::string TrafficRowTime(std::chrono::system_clock::time_point when) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
    char millis[8];
    std::snprintf(millis, sizeof millis, ".%03d", static_cast<int>(ms % 1000));
    return LocalText(static_cast<std::time_t>(ms / 1000), "%H:%M:%S") + millis;
}

} // namespace vexlor::app

/*
 * An event is cut to size first, then goes straight into the rows on the owning thread, or into a
 * locked queue from another one. TakeWaiting later passes that queue through the same Add, so the
 * row limit holds for both ways in.
 */
#include "app/traffic_rows.h"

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
    if (std::this_thread::get_id() == owner_) {
        Add(std::move(row));
        return;
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    waiting_.push_back(std::move(row));
}

void TrafficRows::TakeWaiting() {
    std::vector<TrafficRow> taken;
    {
        // The lock covers just the swap, so a sending thread does not wait while the rows are
        // added.
        const std::lock_guard<std::mutex> lock(mutex_);
        taken.swap(waiting_);
    }
    for (TrafficRow &row : taken)
        Add(std::move(row));
}

void TrafficRows::Add(TrafficRow row) {
    if (rows_.size() == kMaxTrafficRows)
        rows_.pop_front();
    rows_.push_back(std::move(row));
    ++generation_;
}

void TrafficRows::Clear() {
    TakeWaiting(); // the rows of other threads from before go as well
    rows_.clear();
    skipped_ = 0;
    // Clearing counts as a change too, so a reader comparing generations notices the emptied rows.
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

} // namespace vexlor::app

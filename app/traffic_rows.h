#pragma once
// The traffic window's rows: every frame event of the traffic tap (modbus/traffic_tap.h), the last
// kMaxTrafficRows of them, each with a millisecond time stamp, direction, hex bytes and decoded
// summary. Bounded memory: a row keeps at most kMaxRowBytes bytes of its frame. Window-free.

#include "modbus/traffic_tap.h"

#include <atomic>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vexlor::app {

constexpr std::size_t kMaxTrafficRows = 10000;
// The longest RTU frame; a longer burst keeps its first bytes and says how many there were.
constexpr std::size_t kMaxRowBytes = 256;

struct TrafficRow {
    TrafficEvent event;        // bytes cut to kMaxRowBytes (the summary then says so)
    std::size_t byteCount = 0; // of the frame as it was on the line
};

// The rows belong to the thread that made them (the window's). Events may come from other threads too
// (the drives of a list save each talk on a thread of their own): those wait in a queue until the
// owning thread takes them with TakeWaiting, so that only that thread touches the rows. Everything but
// OnTraffic is for the owning thread.
class TrafficRows : public TrafficSink {
  public:
    // Takes an event (nothing while paused: it is counted instead). The oldest row goes when the rows
    // are full. From another thread than the owner, the event waits for TakeWaiting.
    void OnTraffic(const TrafficEvent &event) override;
    // The events that came from other threads, into the rows (in the order they came).
    void TakeWaiting();

    void SetPaused(bool paused) { paused_ = paused; }
    bool Paused() const { return paused_; }
    void Clear();

    std::size_t Size() const { return rows_.size(); }
    const TrafficRow &At(std::size_t i) const { return rows_[i]; }
    // Events not kept because the rows were paused, since the last Clear.
    std::size_t Skipped() const { return skipped_; }
    // Rows taken since the start; changes whenever a row comes (the window repaints on a change).
    std::size_t Generation() const { return generation_; }

    // The rows in the --log format (TrafficLogLine), one line each, "\n" after each.
    std::string LogText() const;

  private:
    void Add(TrafficRow row);

    std::deque<TrafficRow> rows_;
    std::atomic<bool> paused_{false};
    std::atomic<std::size_t> skipped_{0};
    std::size_t generation_ = 0;
    const std::thread::id owner_ = std::this_thread::get_id();
    std::mutex mutex_;
    std::vector<TrafficRow> waiting_; // under mutex_
};

} // namespace vexlor::app

#pragma once
// The trend's data: every good status poll with its time, the last ten minutes of them. Window-free.

#include "drive/drive_status.h"

#include <chrono>
#include <cstddef>
#include <deque>
#include <string>

namespace vexlor::app {

using TrendClock = std::chrono::system_clock;

struct TrendSample {
    TrendClock::time_point when;
    DriveStatusValues values;
};


// How far back the trend keeps and shows polls.
constexpr std::chrono::minutes kTrendSpan{10};

// Polls further apart than this are a gap (polling was off, the port closed, the drive silent): the
// plot breaks its lines there instead of drawing a flat line across. The main window polls every
// 500 ms; a failed poll or two in between is no gap yet.
constexpr std::chrono::seconds kTrendGap{5};

// How often the drive was polled: the good polls per second over the 10 s before the last one; 0 with
// fewer than two polls there.
double TrendPollRate(const std::deque<TrendSample> &samples);

class TrendSamples {
  public:
    // Appends a poll and drops those older than kTrendSpan before it (and the oldest beyond
    // kMaxSamples, should a clock run fast). A poll older than the newest one kept starts anew: the
    // system clock was set back.
    void Add(TrendClock::time_point when, const DriveStatusValues &values);
    void Clear() { samples_.clear(); }

    const std::deque<TrendSample> &Samples() const { return samples_; }
    bool Empty() const { return samples_.empty(); }

    // Twice the polls of ten minutes at the main window's 500 ms period.
    static constexpr std::size_t kMaxSamples = 2400;

  private:
    std::deque<TrendSample> samples_;
};

// The samples as CSV, in the columns of vexlorctl status --format csv (drive/status_record.h).
std::string TrendCsv(const TrendSamples &samples);

} // namespace vexlor::app

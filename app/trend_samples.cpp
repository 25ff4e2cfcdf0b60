/*
 * Keeps the recent status polls in time order, turns them into CSV text and works out how often
 * they come.
 */
#include "app/trend_samples.h"

#include "drive/status_record.h"

namespace vexlor::app {

void TrendSamples::Add(TrendClock::time_point when, const DriveStatusValues &values) {
    if (!samples_.empty() && when < samples_.back().when)
        samples_.clear();
    samples_.push_back(TrendSample{when, values});
    // The deque is in time order, so the expired polls are all at the front; one exactly
    // kTrendSpan old stays.
    while (!samples_.empty() && (samples_.front().when < when - kTrendSpan || samples_.size() > kMaxSamples))
        samples_.pop_front();
}

std::string TrendCsv(const TrendSamples &samples) {
    std::string csv = StatusCsvHeader();
    for (const TrendSample &s : samples.Samples()) {
        StatusRecord record;
        record.at = s.when;
        record.values = s.values;
        csv += StatusCsvRow(record);
    }
    return csv;
}

double TrendPollRate(const std::deque<TrendSample> &samples) {
    if (samples.size() < 2)
        return 0.0;
    const TrendClock::time_point last = samples.back().when;
    std::size_t first = samples.size() - 1;
    while (first > 0 && last - samples[first - 1].when <= std::chrono::seconds(10))
        --first;
    const double seconds = std::chrono::duration<double>(last - samples[first].when).count();
    // Intervals are counted, not polls: polls at 0, 0.5 and 1 s give 2 / 1 s = 2.0.
    const std::size_t intervals = samples.size() - 1 - first;
    return intervals > 0 && seconds > 0 ? static_cast<double>(intervals) / seconds : 0.0;
}

} // namespace vexlor::app

#include "app/trend_samples.h"

#include "drive/status_record.h"

namespace vexlor::app {

void TrendSamples::Add(TrendClock::time_point when, const DriveStatusValues &values) {
    if (!samples_.empty() && when < samples_.back().when)
        samples_.clear();
    samples_.push_back(TrendSample{when, values});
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

} // namespace vexlor::app

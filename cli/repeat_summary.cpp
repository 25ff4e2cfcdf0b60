/*
 * Collects the outcome and duration of repeated transactions and works out the mean and 99th
 * percentile anew on each request.
 */
#include "cli/repeat_summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace vexlor::cli {

// A failed request's time is kept too, so slow failures raise both figures.
void RepeatSummary::Add(TransactionStatus status, Clock::duration roundTrip) {
    (status == kStatusOk ? ok_ : failed_)++;
    micros_.push_back(std::chrono::duration<double, std::micro>(roundTrip).count());
}

double RepeatSummary::meanMicros() const {
    return micros_.empty()
               ? 0
               : std::accumulate(micros_.begin(), micros_.end(), 0.0) / static_cast<double>(micros_.size());
}

double RepeatSummary::p99Micros() const {
    if (micros_.empty())
        return 0;
    // Sorts a copy, since the method is const.
    std::vector<double> sorted = micros_;
    std::sort(sorted.begin(), sorted.end());
    // Nearest-rank percentile.
    const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(sorted.size())));
    // The rank counts from 1: 150 samples give ceil(148.5) = 149, so index 148.
    return sorted[std::max<std::size_t>(rank, 1) - 1];
}

std::string RepeatSummary::Line() const {
    const double mean = meanMicros(), p99 = p99Micros();
    char line[128];
    std::snprintf(line, sizeof line, "%d ok, %d failed, mean %.0f us, p99 %.0f us", ok_, failed_, mean, p99);
    return line;
}

} // namespace vexlor::cli

#include "cli/repeat_summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace vexlor::cli {

void RepeatSummary::Add(TransactionStatus status, Clock::duration roundTrip) {
    (status == kStatusOk ? ok_ : failed_)++;
    micros_.push_back(std::chrono::duration<double, std::micro>(roundTrip).count());
}

std::string RepeatSummary::Line() const {
    double mean = 0, p99 = 0;
    if (!micros_.empty()) {
        mean = std::accumulate(micros_.begin(), micros_.end(), 0.0) / static_cast<double>(micros_.size());
        std::vector<double> sorted = micros_;
        std::sort(sorted.begin(), sorted.end());
        // Nearest-rank percentile.
        const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(sorted.size())));
        p99 = sorted[std::max<std::size_t>(rank, 1) - 1];
    }
    char line[128];
    std::snprintf(line, sizeof line, "%d ok, %d failed, mean %.0f us, p99 %.0f us", ok_, failed_, mean, p99);
    return line;
}

} // namespace vexlor::cli

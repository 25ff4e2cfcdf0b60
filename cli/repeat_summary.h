#pragma once
// Counts and round-trip times of repeated requests (--repeat), summarised in one line.

#include "modbus/transaction_status.h"

#include <chrono>
#include <string>
#include <vector>

namespace vexlor::cli {

class RepeatSummary {
  public:
    using Clock = std::chrono::steady_clock;

    void Add(TransactionStatus status, Clock::duration roundTrip);
    int ok() const { return ok_; }
    int failed() const { return failed_; }
    double meanMicros() const; // the round trips' mean, 0 before the first
    double p99Micros() const;  // their 99th percentile (nearest rank), 0 before the first

    // "N ok, M failed, mean X us, p99 Y us"
    std::string Line() const;

  private:
    int ok_ = 0;
    int failed_ = 0;
    std::vector<double> micros_;
};

} // namespace vexlor::cli

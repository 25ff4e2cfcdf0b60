/*
 * Runs a write in a bounded loop that leaves early on success, so the caller gets either the good
 * result or the last failure.
 */
#include "drive/write_attempts.h"

#include "drive/operator_reporter.h"

namespace vexlor {

ExchangeResult WriteWithAttempts(const std::function<ExchangeResult()> &send, int retryPauseMs,
                                 Reporter &reporter, Sleeper &sleeper) {
    // Each pass overwrites this starting value; the loop runs at least once because kWriteAttempts
    // is above zero.
    ExchangeResult result = ExchangeResult::Of(kStatusNoReply);
    for (int attempt = 0; attempt < kWriteAttempts; ++attempt) {
        result = send();
        if (result.ok())
            return result;
        ShowWriteStatus(reporter, result.status);
        sleeper.SleepMs(retryPauseMs);
    }
    return result;
}

} // namespace vexlor

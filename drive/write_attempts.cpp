#include "drive/write_attempts.h"

#include "drive/status_lines.h"

namespace vexlor {

TransactionStatus WriteWithAttempts(const std::function<TransactionStatus()> &send, int retryPauseMs,
                                    Reporter &reporter, Sleeper &sleeper) {
    TransactionStatus status = kStatusNoReply;
    for (int attempt = 0; attempt < kWriteAttempts; ++attempt) {
        status = send();
        if (status == kStatusOk)
            return status;
        ShowWriteStatus(reporter, status);
        sleeper.SleepMs(retryPauseMs);
    }
    return status;
}

} // namespace vexlor

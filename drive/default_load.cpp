/*
 * Hands a single register write to WriteWithAttempts as a callable, so that repeating, pausing and
 * reporting happen there and only the write itself is spelled out here.
 */
#include "drive/default_load.h"

#include "drive/register_map.h"
#include "drive/write_attempts.h"

namespace vexlor {

ExchangeResult LoadDefaultParameters(const DriveTarget &target, Reporter &reporter, Sleeper &sleeper) {
    constexpr int kReplyTimeoutMs = 3000;
    constexpr int kRetryPauseMs = 500;
    return WriteWithAttempts(
        [&] {
            return WriteRegister(target.line, target.slave, kRegConfigCommand, kConfigLoadDefaults,
                                 kReplyTimeoutMs);
        },
        kRetryPauseMs, reporter, sleeper);
}

} // namespace vexlor

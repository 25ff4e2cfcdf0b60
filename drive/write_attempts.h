#pragma once
// The retry rule that the parameter save and the default load share: a write is sent up to three
// times; after each failed attempt the status line of the write is shown and a pause follows.

#include "drive/operator_reporter.h"
#include "modbus/transaction_status.h"

#include <functional>

namespace vexlor {

constexpr int kWriteAttempts = 3;

// Calls send up to kWriteAttempts times, until its result is kStatusOk. Every failed attempt shows
// WriteStatusLine(status) through reporter and then pauses retryPauseMs through sleeper, the third one
// too. Returns the result of the last attempt: kStatusOk, or the failure of the third (with its
// exception and dropped reply). Waits as long as send takes, plus retryPauseMs after each failed attempt.
ExchangeResult WriteWithAttempts(const std::function<ExchangeResult()> &send, int retryPauseMs,
                                 Reporter &reporter, Sleeper &sleeper);

} // namespace vexlor

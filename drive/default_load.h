#pragma once
// The default load, window-free: the drive loads its default parameter set.

#include "drive/drive_target.h"
#include "drive/operator_reporter.h"
#include "modbus/transactions.h"

namespace vexlor {

// Writes 251 into register 4002 of the target (reply time-out 3000 ms), up to three
// attempts; each failed attempt shows WriteStatusLine and pauses 500 ms. Shows no message and sends no
// store command. Returns the result of the last attempt (status 0 when the drive took the command).
ExchangeResult LoadDefaultParameters(const DriveTarget &target, Reporter &reporter, Sleeper &sleeper);

} // namespace vexlor

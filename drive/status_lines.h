#pragma once
// The status lines that the operator procedures put into label 1004 after a failed request.

#include "drive/operator_reporter.h"
#include "modbus/transaction_status.h"

#include <string>

namespace vexlor {

// A failed parameter read block: "%d  1[length<3]  2[LRC] 3[length erro]".
std::string ReadStatusLine(TransactionStatus status);

// A failed write: "%d  1[length < 3]  2[LRC] 3[length  erro]" (blanks differ from the read's).
std::string WriteStatusLine(TransactionStatus status);

// The bare status number, "%d": a failed position/forward/reverse command or status poll.
std::string BareStatusLine(TransactionStatus status);

// Puts WriteStatusLine(status) into the status line, and nothing else.
void ShowWriteStatus(Reporter &reporter, TransactionStatus status);

} // namespace vexlor

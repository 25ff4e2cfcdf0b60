#pragma once
// One poll of the drive's status block (timer 3041 while check box 1033 is checked), window-free. The
// timer, the check box and the "poll already running" flag stay with the window.

#include "drive/drive_status.h"
#include "drive/operator_reporter.h"
#include "drive/parameter_form.h"
#include "modbus/transactions.h"

#include <optional>

namespace vexlor {

struct DriveStatusPoll {
    TransactionStatus status = kStatusOk;
    std::uint8_t sendStatus = kStatusOk; // 4 when the request did not go out: the window unchecks 1033
    std::optional<DriveStatusValues> values;
    std::optional<DriveStatusTexts> texts; // the four label texts, only after a good reply
};

// Reads 8 registers from 1000 at the slave of form.m_strCommAddr (2000 ms time-out: at most 2630 ms).
// A failure shows the bare status number in the status line and gives no texts, so the labels keep
// their last values; a good reply gives the four label texts (bytes taken as they are).
DriveStatusPoll PollDriveStatus(const ModbusLine &line, const ParameterForm &form, Reporter &reporter);

} // namespace vexlor

#pragma once
// The six motion buttons of the group "运行指令", window-free. Each sends one write request to the
// drive's command registers, pauses, and reports a failure in the status line; no retry, no message.

#include "drive/operator_reporter.h"
#include "drive/parameter_form.h"
#include "modbus/transactions.h"

namespace vexlor {

enum class MotionCommand {
    kHome,        // 1025 "找零":   2000 := 1, 1000 ms, pause 200 ms, WriteStatusLine on failure
    kStop,        // 1026 "停止":   2001 := 1, 1000 ms, pause 200 ms, WriteStatusLine
    kPosition,    // 1027 "定位":   2002-2003 := integer of m_strTargetPos, 1000 ms, 200 ms, bare "%d"
    kForward,     // 1029 "正传":   2004-2005 := integer of m_strMoveSteps, 1000 ms, 200 ms, bare "%d"
    kReverse,     // 1030 "反转":   2006-2007 := integer of m_strMoveSteps, 1000 ms, 200 ms, bare "%d"
    kChangeSpeed, // 1034 "变速Rpm": 2010-2011 := float of m_strNewRpm, 3000 ms, no pause, WriteStatusLine
};

// Sends the command to the slave of form.m_strCommAddr (low 8 bits). No value is range-checked; a text
// without a number sends 0. The pause follows whatever the status. Returns the request's status.
// Longest wait: 240 ms + reply time-out + pause.
TransactionStatus RunMotionCommand(const ModbusLine &line, const ParameterForm &form, MotionCommand command,
                                   Reporter &reporter, Sleeper &sleeper);

} // namespace vexlor

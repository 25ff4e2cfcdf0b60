#pragma once
// The six motion commands, window-free. Each sends one write request to the drive's command
// registers, pauses, and reports a failure in the status line; no retry, no message.

#include "drive/drive_target.h"
#include "drive/operator_reporter.h"
#include "modbus/transactions.h"

#include <cstdint>
#include <string_view>

namespace vexlor {

enum class MotionCommand {
    kHome,        // find zero:    2000 := 1, 1000 ms, pause 200 ms, WriteStatusLine on failure
    kStop,        //               2001 := 1, 1000 ms, pause 200 ms, WriteStatusLine
    kPosition,    // move to:      2002-2003 := steps, 1000 ms, 200 ms, bare "%d"
    kForward,     // run forward:  2004-2005 := steps, 1000 ms, 200 ms, bare "%d"
    kReverse,     // run backward: 2006-2007 := steps, 1000 ms, 200 ms, bare "%d"
    kChangeSpeed, // new speed:    2010-2011 := rpm, 3000 ms, no pause, WriteStatusLine
};

// A command and its value. No value is range-checked: a negative position, amount or speed goes out
// as it is.
struct MotionRequest {
    MotionCommand command = MotionCommand::kStop;
    std::int32_t steps = 0; // the target of kPosition, the amount of kForward and kReverse
    float rpm = 0.0f;       // the speed of kChangeSpeed
};

// The request for a typed value: an integer text for position, forward and reverse (ParseInt, as a
// 32-bit two's-complement value), a decimal text rounded to single precision for the speed
// (ParseFloat); a text without a number gives 0. Home and stop take no value.
MotionRequest MotionRequestOfText(MotionCommand command, std::string_view text);

// The 32-bit value the request writes: the constant 1 (home, stop), the steps, or the speed's bit
// pattern. Sent most significant byte first.
std::uint32_t MotionValue(const MotionRequest &request);

// Sends the request to the target. The pause follows whatever the status. Returns the request's
// result. Longest wait: 240 ms + reply time-out + pause.
ExchangeResult RunMotionCommand(const DriveTarget &target, const MotionRequest &request, Reporter &reporter,
                                Sleeper &sleeper);

} // namespace vexlor

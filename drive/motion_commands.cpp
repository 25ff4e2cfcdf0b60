/*
 * Carries out a motion command as one register write. MotionRequestOfText turns the operator's
 * text into a request, MotionValue reduces a request to 32 bits, and RowOf gives the register,
 * write form, time-out and pause that RunMotionCommand follows. What differs between commands sits
 * in those three switches, so a new command has to be considered in each of them.
 */
#include "drive/motion_commands.h"

#include "common/text_number.h"
#include "drive/operator_reporter.h"
#include "drive/register_map.h"
#include "modbus/frame_buffer.h"

namespace vexlor {
namespace {

struct MotionRow {
    std::uint16_t reg;
    bool single; // one register := 1 (function 06), else a pair (function 16)
    int replyTimeoutMs;
    int pauseMs;
    bool longStatusLine; // WriteStatusLine, else the bare number
};

MotionRow RowOf(MotionCommand command) {
    switch (command) {
    case MotionCommand::kHome:
        return {kRegHome, true, 1000, 200, true};
    case MotionCommand::kStop:
        return {kRegStop, true, 1000, 200, true};
    case MotionCommand::kPosition:
        return {kRegTargetPos, false, 1000, 200, false};
    case MotionCommand::kForward:
        return {kRegForward, false, 1000, 200, false};
    case MotionCommand::kReverse:
        return {kRegReverse, false, 1000, 200, false};
    // The speed change shares the return after the switch with any value outside the enumeration,
    // so every path yields a row.
    case MotionCommand::kChangeSpeed:
        break;
    }
    return {kRegChangeSpeed, false, 3000, 0, true};
}

} // namespace

MotionRequest MotionRequestOfText(MotionCommand command, std::string_view text) {
    MotionRequest request;
    request.command = command;
    switch (command) {
    case MotionCommand::kPosition:
    case MotionCommand::kForward:
    case MotionCommand::kReverse:
        // No text is refused here: one without digits becomes 0 steps and one beyond 32 bits
        // saturates. A caller that must reject such input has to check it beforehand.
        request.steps = ParseInt(text);
        break;
    case MotionCommand::kChangeSpeed:
        request.rpm = ParseFloat(text);
        break;
    case MotionCommand::kHome:
    case MotionCommand::kStop:
        break;
    }
    return request;
}

std::uint32_t MotionValue(const MotionRequest &request) {
    switch (request.command) {
    case MotionCommand::kPosition:
    case MotionCommand::kForward:
    case MotionCommand::kReverse:
        // Negative steps keep their two's complement bits, so -1 becomes 0xFFFFFFFF.
        return static_cast<std::uint32_t>(request.steps);
    case MotionCommand::kChangeSpeed:
        // The speed travels as the float's bit pattern, not as a converted integer: 1.0 becomes
        // 0x3F800000.
        return FloatBits(request.rpm);
    case MotionCommand::kHome:
    case MotionCommand::kStop:
        break;
    }
    return 1;
}

ExchangeResult RunMotionCommand(const DriveTarget &target, const MotionRequest &request, Reporter &reporter,
                                Sleeper &sleeper) {
    const MotionRow row = RowOf(request.command);
    const std::uint32_t value = MotionValue(request);
    ExchangeResult result;
    if (row.single) {
        // The cut to 16 bits loses nothing, because the single rows are home and stop, whose value
        // is 1.
        result = WriteRegister(target.line, target.slave, row.reg, static_cast<std::uint16_t>(value),
                                     row.replyTimeoutMs);
    } else {
        FrameBuffer request32;
        PutValue32(request32, value);
        result = WriteRegisterPair(target.line, target.slave, row.reg, request32, row.replyTimeoutMs);
    }
    // The pause follows a failed write as well and comes before the status line, so a failure of a
    // 200 ms row is shown only after it. The write is not repeated.
    if (row.pauseMs > 0)
        sleeper.SleepMs(row.pauseMs);
    // Success leaves the status line untouched; the caller learns of it from the returned result.
    if (!result.ok())
        reporter.ShowStatusLine(row.longStatusLine ? WriteStatusLine(result.status)
                                                   : BareStatusLine(result.status));
    return result;
}

} // namespace vexlor

#include "drive/motion_commands.h"

#include "common/text_number.h"
#include "drive/motion_values.h"
#include "drive/register_map.h"
#include "drive/status_lines.h"
#include "modbus/frame_buffer.h"

#include <string>

namespace vexlor {
namespace {

enum class ValueKind { kOne, kInteger, kFloat };

struct MotionRow {
    std::uint16_t reg;
    ValueKind kind;
    std::string ParameterForm::*source; // the member whose text gives the value (kInteger, kFloat)
    int replyTimeoutMs;
    int pauseMs;
    bool longStatusLine; // WriteStatusLine, else the bare number
};

MotionRow RowOf(MotionCommand command) {
    switch (command) {
    case MotionCommand::kHome:
        return {kRegHome, ValueKind::kOne, nullptr, 1000, 200, true};
    case MotionCommand::kStop:
        return {kRegStop, ValueKind::kOne, nullptr, 1000, 200, true};
    case MotionCommand::kPosition:
        return {kRegTargetPos, ValueKind::kInteger, &ParameterForm::m_strTargetPos, 1000, 200, false};
    case MotionCommand::kForward:
        return {kRegForward, ValueKind::kInteger, &ParameterForm::m_strMoveSteps, 1000, 200, false};
    case MotionCommand::kReverse:
        return {kRegReverse, ValueKind::kInteger, &ParameterForm::m_strMoveSteps, 1000, 200, false};
    case MotionCommand::kChangeSpeed:
        break;
    }
    return {kRegChangeSpeed, ValueKind::kFloat, &ParameterForm::m_strNewRpm, 3000, 0, true};
}

} // namespace

TransactionStatus RunMotionCommand(const ModbusLine &line, const ParameterForm &form, MotionCommand command,
                                   Reporter &reporter, Sleeper &sleeper) {
    const MotionRow row = RowOf(command);
    const std::uint8_t slave = ParseLow8(form.m_strCommAddr);
    TransactionStatus status;
    if (row.kind == ValueKind::kOne) {
        status = WriteSingleRegister(line, slave, row.reg, 1, row.replyTimeoutMs);
    } else {
        const std::string &text = form.*row.source;
        const ValueBytes bytes =
            row.kind == ValueKind::kInteger ? IntegerTextBytes(text) : FloatTextBytes(text);
        FrameBuffer request;
        for (int i = 0; i < 4; ++i)
            request.data[7 + i] = bytes[static_cast<std::size_t>(i)];
        status = WriteMultipleRegisters(line, slave, row.reg, request, row.replyTimeoutMs);
    }
    if (row.pauseMs > 0)
        sleeper.SleepMs(row.pauseMs);
    if (status != kStatusOk)
        reporter.ShowStatusLine(row.longStatusLine ? WriteStatusLine(status) : BareStatusLine(status));
    return status;
}

} // namespace vexlor

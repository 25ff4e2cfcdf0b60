/*
 * Turns one read of the status block into numbers and then into label texts. PollDriveStatus does
 * the read, passes the data bytes to DecodeDriveStatus and the values on to DriveStatusLabelTexts.
 * After a failed exchange it returns before decoding, so values and texts both stay empty.
 */
#include "drive/drive_status.h"

#include "drive/format_text.h"
#include "drive/operator_reporter.h"
#include "drive/register_map.h"
#include "modbus/register_values.h"

namespace vexlor {
namespace {

// The rules are tried in order; the first that matches gives the format.
const char *RunStateFormat(std::uint8_t low) {
    const unsigned high = low & 0xF0u;
    // This test has to come before the one for a nonzero high half, which would otherwise claim
    // 0xFF for the error text.
    if (low == 0xFF)
        return "State:undefine[%03x]";
    if (high == 0x10)
        return "State:Not found Zero Switch[%03x]";
    if (high == 0x60)
        return "Top Switch Collision[%03x]";
    if (high == 0x70)
        return "bottom Switch Collision[%03x]";
    if (high == 0x80)
        return "stall[%03x]";
    if (high != 0)
        return "State:erro[%03x]";
    // The high half is 0 from here on. Reset wins over run: 0x09 has bits of both and shows the
    // reset text.
    if (low & 0x08u)
        return "State:Reset[%03x]...";
    if (low & 0x07u)
        return "State:Run..[%03x]...";
    return "State:Idle[%03x]";
}

} // namespace

DriveStatusValues DecodeDriveStatus(const std::uint8_t data[kStatusDataBytes]) {
    DriveStatusValues v;
    v.currentPos = static_cast<std::int32_t>(Value32At(data));
    v.objectPos = static_cast<std::int32_t>(Value32At(data + 4));
    // Registers hold two bytes each, so register 1004 starts at byte (1004 - 1000) x 2 = 8.
    v.runState = WordAt(data + 8);
    v.objectRpm = FloatFromBits(Value32At(data + 10));
    return v;
}

std::string RunStateText(std::uint16_t word) {
    // The cast drops the high byte for the choice only: 0x0110 selects the zero switch text
    // through 0x10 but is shown as 110.
    const char *format = RunStateFormat(static_cast<std::uint8_t>(word));
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#endif
    return FormatText(format, static_cast<unsigned>(word));
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
}

DriveStatusTexts DriveStatusLabelTexts(const DriveStatusValues &v) {
    DriveStatusTexts t;
    t.currentPos = FormatText("Current Pos:%d", v.currentPos);
    t.objectPos = FormatText("Object Pos:%d", v.objectPos);
    t.runState = RunStateText(v.runState);
    t.objectRpm = FormatText("ObjectRpm：%.1f", static_cast<double>(v.objectRpm));
    return t;
}

DriveStatusPoll PollDriveStatus(const DriveTarget &target, Reporter &reporter) {
    DriveStatusPoll poll;
    FrameBuffer reply;
    poll.exchange = ReadRegisters(target.line, target.slave, kRegStatusBlock, kStatusBlockCount, reply);
    // A request that went out but got no good reply counts as sent, so a time-out alone does not
    // look like a dead line.
    poll.sendStatus = poll.exchange.status == kStatusNotSent ? kStatusNotSent : kStatusOk;
    if (!poll.exchange.ok()) {
        reporter.ShowStatusLine(BareStatusLine(poll.exchange.status));
        return poll;
    }
    // The first three reply bytes are address, function code and byte count.
    poll.values = DecodeDriveStatus(reply.data + 3);
    poll.texts = DriveStatusLabelTexts(*poll.values);
    return poll;
}

} // namespace vexlor

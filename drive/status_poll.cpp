#include "drive/status_poll.h"

#include "common/text_number.h"
#include "drive/register_map.h"
#include "drive/status_lines.h"

namespace vexlor {

DriveStatusPoll PollDriveStatus(const ModbusLine &line, const ParameterForm &form, Reporter &reporter) {
    DriveStatusPoll poll;
    FrameBuffer reply;
    poll.status = ReadHoldingRegisters(line, ParseLow8(form.m_strCommAddr), kRegStatusBlock,
                                       kStatusBlockCount, reply, poll.sendStatus);
    if (poll.status != kStatusOk) {
        reporter.ShowStatusLine(BareStatusLine(poll.status));
        return poll;
    }
    poll.values = DecodeDriveStatus(reply.data + 3);
    poll.texts = DriveStatusLabelTexts(*poll.values);
    return poll;
}

} // namespace vexlor

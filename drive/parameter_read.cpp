#include "drive/parameter_read.h"

#include "common/text_number.h"
#include "drive/register_map.h"
#include "drive/status_lines.h"
#include "serial/port_table.h"

namespace vexlor {

void DecodeBlock1(const std::uint8_t *frame, ParameterForm &form) {
    form.m_strDeviceAddr = DeviceAddrText(ReplyWord(frame, 0));
    const std::uint16_t indexer = ReplyWord(frame, 1);
    form.m_nIndexer = indexer;
    form.m_strIndexer = IndexerText(indexer);
    form.m_strDriveBaud = DriveBaudText(ReplyWord(frame, 3));
    form.workMode = WorkModeFromWord(ReplyWord(frame, 2));
}

void DecodeBlock2(const std::uint8_t *frame, ParameterForm &form) {
    // 3010-3011 and 3014-3015; 3012-3013 and 3016-3019 are read but not used.
    form.m_strHomeMaxSteps = StepCountText(ReplyWord(frame, 0), ReplyWord(frame, 1));
    form.m_strSwitchOffSteps = StepCountText(ReplyWord(frame, 4), ReplyWord(frame, 5));
    form.m_strStaticCurrent = StaticCurrentText(ReplyWord(frame, 10));
}

void DecodeBlock3(const std::uint8_t *frame, ParameterForm &form) {
    const float ratio = FloatFromBits(JoinWords(ReplyWord(frame, 0), ReplyWord(frame, 1)));
    const float dropRpm = FloatFromBits(JoinWords(ReplyWord(frame, 2), ReplyWord(frame, 3)));
    const int percent = DropRatioPercent(ratio);
    form.m_strDropRatio = DropRatioText(ratio);
    form.m_strDropRpm = SpeedText(dropRpm);
    form.dropCurrentLabel = DropCurrentLabelText(dropRpm, percent);
}

void DecodeBlock4(const std::uint8_t *frame, ParameterForm &form) {
    form.m_strHomeRpm = SpeedText(FloatFromBits(JoinWords(ReplyWord(frame, 0), ReplyWord(frame, 1))));
    form.m_strRunRpm = SpeedText(FloatFromBits(JoinWords(ReplyWord(frame, 2), ReplyWord(frame, 3))));
}

ParameterReadResult ReadParameters(const ModbusLine &line, ParameterForm &form, Reporter &reporter) {
    using Decoder = void (*)(const std::uint8_t *, ParameterForm &);
    static constexpr Decoder kDecoders[4] = {DecodeBlock1, DecodeBlock2, DecodeBlock3, DecodeBlock4};

    const std::uint8_t slave = ParseLow8(form.m_strCommAddr);
    PurgePortInput(line.slot);
    ParameterReadResult result{};
    for (int i = 0; i < 4; ++i) {
        FrameBuffer reply;
        std::uint8_t sendStatus = 0;
        result[i] = ReadHoldingRegisters(line, slave, kParameterBlocks[i].firstRegister,
                                         kParameterBlocks[i].count, reply, sendStatus);
        if (result[i] == kStatusOk)
            kDecoders[i](reply.data, form);
        else
            reporter.ShowStatusLine(ReadStatusLine(result[i]));
    }
    return result;
}

} // namespace vexlor

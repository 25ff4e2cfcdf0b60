#include "drive/parameter_read.h"

#include "common/text_number.h"
#include "drive/status_lines.h"
#include "serial/port_table.h"

namespace vexlor {

void DecodeBlock1(const std::uint8_t *frame, ParameterForm &form) {
    DecodeParameterBlock(0, frame, form);
}
void DecodeBlock2(const std::uint8_t *frame, ParameterForm &form) {
    DecodeParameterBlock(1, frame, form);
}
void DecodeBlock3(const std::uint8_t *frame, ParameterForm &form) {
    DecodeParameterBlock(2, frame, form);
}
void DecodeBlock4(const std::uint8_t *frame, ParameterForm &form) {
    DecodeParameterBlock(3, frame, form);
}

ParameterReadResult ReadParameters(const ModbusLine &line, ParameterForm &form, Reporter &reporter,
                                   RegisterWords *words) {
    const std::uint8_t slave = ParseLow8(form.m_strCommAddr);
    PurgePortInput(line.slot);
    ParameterReadResult result{};
    for (int i = 0; i < kParameterBlockCount; ++i) {
        FrameBuffer reply;
        std::uint8_t sendStatus = 0;
        result[i] = ReadHoldingRegisters(line, slave, kParameterBlocks[i].firstRegister,
                                         kParameterBlocks[i].count, reply, sendStatus);
        if (result[i] == kStatusOk) {
            DecodeParameterBlock(i, reply.data, form);
            if (words)
                PutBlockWords(i, reply.data, *words);
        } else
            reporter.ShowStatusLine(ReadStatusLine(result[i]));
    }
    return result;
}

} // namespace vexlor

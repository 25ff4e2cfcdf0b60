#include "drive/parameter_read.h"

#include "drive/operator_reporter.h"
#include "serial/port_table.h"

namespace vexlor {

bool FirstBlockSilent(const ParameterReadResult &result) {
    return result[0].status == kStatusNoReply && !result[0].droppedFrom;
}

ParameterReadResult ReadParameters(const DriveTarget &target, ParameterForm &form, Reporter &reporter,
                                   RegisterWords *words, SilentFirstBlock silent) {
    PurgePortInput(target.line.slot);
    ParameterReadResult result{};
    for (int i = 0; i < kParameterBlockCount; ++i) {
        if (i == 1 && silent == SilentFirstBlock::kStop && FirstBlockSilent(result)) {
            for (int k = 1; k < kParameterBlockCount; ++k)
                result[k] = {kStatusNotSent, std::nullopt, std::nullopt};
            break;
        }
        if (i > 0)
            reporter.BetweenExchanges();
        FrameBuffer reply;
        result[i] = ReadRegisters(target.line, target.slave, kParameterBlocks[i].firstRegister,
                                  kParameterBlocks[i].count, reply);
        if (result[i].ok()) {
            DecodeParameterBlock(i, reply.data, form);
            if (words)
                PutBlockWords(i, reply.data, *words);
        } else
            reporter.ShowStatusLine(ReadStatusLine(result[i].status));
    }
    return result;
}

} // namespace vexlor

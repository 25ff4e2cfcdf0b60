#include "drive/parameter_read.h"

#include "drive/operator_reporter.h"
#include "serial/port_table.h"

namespace vexlor {

bool FirstBlockSilent(const ParameterReadResult &result) {
    return result[0].status == kStatusNoReply && !result[0].droppedFrom && !result[0].lineDropped;
}

ParameterRead ReadParameters(const DriveTarget &target, Reporter &reporter, SilentFirstBlock silent) {
    PurgePortInput(target.line.slot);
    ParameterRead read;
    ParameterReadResult &result = read.blocks;
    for (int i = 0; i < kParameterBlockCount; ++i) {
        if (i == 1 && silent == SilentFirstBlock::kStop && FirstBlockSilent(result)) {
            for (int k = 1; k < kParameterBlockCount; ++k)
                result[k] = ExchangeResult::Of(kStatusNotSent);
            break;
        }
        if (i > 0)
            reporter.BetweenExchanges();
        FrameBuffer reply;
        result[i] = ReadRegisters(target.line, target.slave, kParameterBlocks[i].firstRegister,
                                  kParameterBlocks[i].count, reply);
        if (result[i].ok())
            PutBlockWords(i, reply.data, read.words);
        else
            reporter.ShowStatusLine(ReadStatusLine(result[i].status));
    }
    return read;
}

} // namespace vexlor

#include "drive/default_load.h"

#include "common/text_number.h"
#include "drive/register_map.h"
#include "drive/status_lines.h"

namespace vexlor {

TransactionStatus LoadDefaultParameters(const ModbusLine &line, const ParameterForm &form, Reporter &reporter,
                                        Sleeper &sleeper) {
    constexpr int kAttempts = 3;
    constexpr int kReplyTimeoutMs = 3000;
    constexpr int kRetryPauseMs = 500;
    const std::uint8_t slave = ParseLow8(form.m_strCommAddr);
    TransactionStatus status = kStatusNoReply;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        status = WriteSingleRegister(line, slave, kRegConfigCommand, kConfigLoadDefaults, kReplyTimeoutMs);
        if (status == kStatusOk)
            return status;
        ShowWriteStatus(reporter, status);
        sleeper.SleepMs(kRetryPauseMs);
    }
    return status;
}

} // namespace vexlor

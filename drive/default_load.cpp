#include "drive/default_load.h"

#include "common/text_number.h"
#include "drive/register_map.h"
#include "drive/write_attempts.h"

namespace vexlor {

TransactionStatus LoadDefaultParameters(const ModbusLine &line, const ParameterForm &form, Reporter &reporter,
                                        Sleeper &sleeper) {
    constexpr int kReplyTimeoutMs = 3000;
    constexpr int kRetryPauseMs = 500;
    const std::uint8_t slave = ParseLow8(form.m_strCommAddr);
    return WriteWithAttempts(
        [&] {
            return WriteSingleRegister(line, slave, kRegConfigCommand, kConfigLoadDefaults, kReplyTimeoutMs);
        },
        kRetryPauseMs, reporter, sleeper);
}

} // namespace vexlor

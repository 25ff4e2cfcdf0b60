#include "drive/operator_reporter.h"

#include "drive/format_text.h"

#include <chrono>
#include <thread>

namespace vexlor {

std::string ReadStatusLine(TransactionStatus status) {
    return FormatText("%d  1[length<3]  2[LRC] 3[length erro]", static_cast<unsigned>(status));
}

std::string WriteStatusLine(TransactionStatus status) {
    return FormatText("%d  1[length < 3]  2[LRC] 3[length  erro]", static_cast<unsigned>(status));
}

std::string BareStatusLine(TransactionStatus status) {
    return FormatText("%d", static_cast<unsigned>(status));
}

void ShowWriteStatus(Reporter &reporter, TransactionStatus status) {
    reporter.ShowStatusLine(WriteStatusLine(status));
}

void RealSleeper::SleepMs(int ms) {
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace vexlor

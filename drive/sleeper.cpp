#include "drive/operator_reporter.h"

#include <chrono>
#include <thread>

namespace vexlor {

void RealSleeper::SleepMs(int ms) {
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace vexlor

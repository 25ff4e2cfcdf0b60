/*
 * Computes a read's latest end: 8 bytes with timeoutMs 500 give 30 x 8 + 500 = 740 ms.
 */
#include "serial/read_rule.h"

#include <algorithm>
#include <cstdint>

namespace vexlor {

std::chrono::milliseconds ReadTotalLimit(int count, int timeoutMs) {
    const std::int64_t bytes = std::max(count, 0);
    const std::int64_t constant = std::max(timeoutMs, 0);
    return std::chrono::milliseconds(kPerByteAllowance.count() * bytes + constant);
}

} // namespace vexlor

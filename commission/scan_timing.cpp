/*
 * Works out from the baud rate how long a probe must wait for the first byte of a reply.
 */
#include "commission/scan_timing.h"

#include <cmath>

namespace vexlor {

int CharactersMs(double chars, int baud) {
    return baud > 0 ? static_cast<int>(std::ceil(chars * 10.0 * 1000.0 / baud)) : 0;
}

int ProbeMinimumMs(int baud) {
    return CharactersMs(12.5, baud);
}

int ProbeFirstByteMs(int baud) {
    return ProbeMinimumMs(baud) + kProbeMarginMs;
}

} // namespace vexlor

#include "drive/work_mode.h"

namespace vexlor {

WorkModeControls WorkModeFromWord(std::uint16_t word) {
    WorkModeControls c;
    for (const WorkModeBit &b : kWorkModeBits)
        c.*b.state = ((word & b.bit) != 0) != b.bitWhenOff;
    return c;
}

std::uint16_t WorkModeWord(const WorkModeControls &c) {
    unsigned word = 0;
    for (const WorkModeBit &b : kWorkModeBits)
        if (c.*b.state != b.bitWhenOff)
            word |= b.bit;
    return static_cast<std::uint16_t>(word);
}

} // namespace vexlor

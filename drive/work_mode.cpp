#include "drive/work_mode.h"

namespace vexlor {

WorkModeControls WorkModeFromWord(std::uint16_t word) {
    WorkModeControls c;
    c.upLowLevel = (word & kWorkModeUpLowLevel) != 0;
    c.dwLowLevel = (word & kWorkModeDwLowLevel) != 0;
    c.holdWhenStopped = (word & kWorkModeNoHold) == 0;
    c.zeroLowLevel = (word & kWorkModeZeroLowLevel) != 0;
    c.reverseDirection = (word & kWorkModeReverse) != 0;
    c.errorOnDwSwitch = (word & kWorkModeErrorOnDw) != 0;
    c.errorOnUpSwitch = (word & kWorkModeErrorOnUp) != 0;
    return c;
}

std::uint16_t WorkModeWord(const WorkModeControls &c) {
    unsigned word = 0;
    if (c.upLowLevel)
        word |= kWorkModeUpLowLevel;
    if (c.dwLowLevel)
        word |= kWorkModeDwLowLevel;
    if (!c.holdWhenStopped)
        word |= kWorkModeNoHold;
    if (c.zeroLowLevel)
        word |= kWorkModeZeroLowLevel;
    if (c.reverseDirection)
        word |= kWorkModeReverse;
    if (c.errorOnDwSwitch)
        word |= kWorkModeErrorOnDw;
    if (c.errorOnUpSwitch)
        word |= kWorkModeErrorOnUp;
    return static_cast<std::uint16_t>(word);
}

} // namespace vexlor

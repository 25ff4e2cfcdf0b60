#pragma once
// What a save from outside the window does with the line before the first request of each drive. The
// window reads up to 100 bytes with the time-out value 1000 ms, which waits 4 s on a line that is
// already quiet; this drain instead drops whatever is waiting and then waits until the line has been
// quiet for QuietTimeMs(baud) (serial/quiet_line.h: 30 ms from 1200 bit/s up), at most as long as the
// window's read would. The slow drain is the window's read, for a drive that needs the longer wait.

#include "serial/quiet_line.h"

namespace vexlor {

// Never longer than the window's read on a quiet line: 30 ms x 100 bytes + 1000 ms.
constexpr int kSaveDrainLimitMs = 4000;

struct SaveDrainResult {
    QuietLineResult line; // what was dropped; quiet is false when the line did not fall quiet in time
    bool slowDrain = false;
    int quietMs = 0; // the silence waited for (not with the slow drain)
};

// Drains the slot's line as above. A line that does not fall quiet is reported in the result; the save
// then goes on, as the window's does after its read.
SaveDrainResult DrainBeforeSave(int slot, int baud, bool slowDrain);

} // namespace vexlor

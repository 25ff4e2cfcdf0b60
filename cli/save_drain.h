#pragma once
// What vexlorctl save does with the line before the first request of each drive. The window reads up
// to 100 bytes with the time-out value 1000 ms, which waits 4 s on a line that is already quiet; the
// CLI instead drops whatever is waiting and then waits until the line has been quiet for
// QuietTimeMs(--baud) (serial/quiet_line.h: 30 ms from 1200 bit/s up), at most as long as the window's
// read would. --slow-drain gives it the window's read, for a drive that needs the longer wait.

namespace vexlor::cli {

class CliContext;

// Drains the slot's line as above. The dropped bytes are printed with --trace
// ("discarded before the save[2]: 55 aa") and written to the --log as one line of their own. A line
// that does not fall quiet is reported on standard error; the save then goes on, as the window's does
// after its read.
void DrainBeforeSave(CliContext &ctx, int slot, bool slowDrain);

} // namespace vexlor::cli

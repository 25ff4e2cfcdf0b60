#pragma once
// Ctrl-C (SIGINT) and SIGTERM during a long command (save, scan, status --watch), one mechanism for all:
// while a ScopedInterruptFlag lives, a signal only sets a flag; the command notices it at its next step
// or pause, finishes what it must say, and exits 128 + the signal's number instead of dying in the
// middle without a word.
//
// A save stopped so leaves a trace: which steps the drive confirmed, whether the store-in-flash command
// went out, and where the backup of the drive's parameters is (a request on the line is finished
// first). A signal that comes once the drive confirmed the store cuts nothing short.

#include "commission/list_save.h"

#include <string>

namespace vexlor::cli {

// While it lives, SIGINT and SIGTERM only set a flag (the previous handlers come back at its end).
class ScopedInterruptFlag {
  public:
    ScopedInterruptFlag();
    ~ScopedInterruptFlag();
    ScopedInterruptFlag(const ScopedInterruptFlag &) = delete;
    ScopedInterruptFlag &operator=(const ScopedInterruptFlag &) = delete;

    // The signal that came (SIGINT or SIGTERM), or 0.
    static int Signal();
};

// The exit code for a command ended by signal: 130 for SIGINT, 143 for SIGTERM.
int InterruptExitCode(int signal);

// "SIGINT", "SIGTERM".
const char *SignalName(int signal);

// What a save that signal stopped leaves (commission/list_save.h): "interrupted by SIGINT during the
// save: steps 1 to 3 were written (device address, step subdivision, work mode); nothing was stored in
// flash: the drive holds them until it restarts", and the backup's path when there is one.
std::string SaveStopTrace(int signal, const DriveSaveResult &save);

} // namespace vexlor::cli

#pragma once
// Ctrl-C (SIGINT) and SIGTERM during a long command (save, scan, status --watch), one mechanism for all:
// while a ScopedInterruptFlag lives, a signal only sets a flag; the command notices it at its next step
// or pause, finishes what it must say, and exits 128 + the signal's number instead of dying in the
// middle without a word.
//
// A save stopped so leaves a trace: which steps the drive confirmed, whether the store-in-flash command
// went out, and where the backup of the drive's parameters is (a request on the line is finished
// first). A signal that comes once the drive confirmed the store cuts nothing short.

#include "cli/command_steps.h"
#include "drive/operator_reporter.h"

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

// Thrown out of the save by SaveStopReporter and SaveStopSleeper once a signal has come; caught by the
// save command.
struct SaveStopped {
    int signal;
};

// CliReporter that also follows the steps of one save and which of them the drive confirmed.
class SaveStopReporter : public CliReporter {
  public:
    explicit SaveStopReporter(DriveSession &drive);
    // Throws SaveStopped before step number is sent when a signal has come.
    void OnSaveStep(int number, int total, const std::string &name) override;
    void OnSaveStepWritten(int number) override { written_ = number; }

    // "interrupted by SIGINT during the save: steps 1 to 3 were written (device address, step
    // subdivision, work mode); nothing was stored in flash: the drive holds them until it restarts",
    // and the backup's path when there is one.
    std::string Trace(int signal, const std::string &backupPath) const;

    // Whether the drive confirmed the last step, the store in flash: the save is complete.
    bool StoreConfirmed() const;

  private:
    int step_ = 0;    // the step being sent
    int written_ = 0; // the last step the drive confirmed
};

// "SIGINT", "SIGTERM".
const char *SignalName(int signal);

// Sleeps in slices of 50 ms and throws SaveStopped when a signal has come.
class SaveStopSleeper : public Sleeper {
  public:
    void SleepMs(int ms) override;
};

} // namespace vexlor::cli

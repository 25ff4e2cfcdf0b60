#pragma once
// Ctrl-C (SIGINT) and SIGTERM during a long command: the command notices, finishes what it must say,
// and exits 128 + the signal's number, instead of dying in the middle without a word.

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

} // namespace vexlor::cli

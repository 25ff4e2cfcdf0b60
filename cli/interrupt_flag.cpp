/*
 * Records the latest SIGINT or SIGTERM in one process-wide flag that a command can poll, and puts
 * the earlier handlers back when the scope ends.
 */
#include "cli/interrupt_flag.h"

#include <csignal>

namespace vexlor::cli {
namespace {

volatile std::sig_atomic_t g_signal = 0;
extern "C" void OnSignal(int signal) {
    g_signal = signal;
}

using Handler = void (*)(int);
Handler g_previousInt = SIG_DFL;
Handler g_previousTerm = SIG_DFL;

} // namespace

// std::signal: POSIX and Windows alike.
ScopedInterruptFlag::ScopedInterruptFlag() {
    // Cleared before the handlers go in, so a signal that arrives during installation is kept.
    g_signal = 0;
    g_previousInt = std::signal(SIGINT, OnSignal);
    g_previousTerm = std::signal(SIGTERM, OnSignal);
}

ScopedInterruptFlag::~ScopedInterruptFlag() {
    // SIG_ERR means the install failed: there is no earlier handler to restore.
    if (g_previousInt != SIG_ERR)
        std::signal(SIGINT, g_previousInt);
    if (g_previousTerm != SIG_ERR)
        std::signal(SIGTERM, g_previousTerm);
}

int ScopedInterruptFlag::Signal() {
    return g_signal;
}

int InterruptExitCode(int signal) {
    return 128 + signal;
}

} // namespace vexlor::cli

/*
 * Lets a long command notice a signal and words what a stopped save left behind. The constructor
 * clears a flag and installs the handler, which stores the signal's number for Signal() to return,
 * and the destructor puts the previous handlers back. The flag and the saved handlers are globals,
 * so two ScopedInterruptFlag objects must not overlap: the second would clear the first one's
 * signal and overwrite its saved handlers.
 */
#include "cli/interrupt.h"

#include "drive/parameter_fields.h"
#include "drive/parameter_save.h"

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
    // Cleared before the handlers go in; the other way round, a signal arriving in between would
    // be lost.
    g_signal = 0;
    g_previousInt = std::signal(SIGINT, OnSignal);
    g_previousTerm = std::signal(SIGTERM, OnSignal);
}

ScopedInterruptFlag::~ScopedInterruptFlag() {
    // SIG_ERR means the handler was not installed, so there is nothing to put back.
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

const char *SignalName(int signal) {
    return signal == SIGTERM ? "SIGTERM" : signal == SIGINT ? "SIGINT" : "a signal";
}

std::string SaveStopTrace(int signal, const DriveSaveResult &save) {
    const int written = save.stepsConfirmed;
    const std::string &backupPath = save.backup.path;
    std::string text = std::string("interrupted by ") + SignalName(signal) + " during the save: ";
    if (written == 0) {
        text += "no step was written";
    } else {
        text += written == 1 ? "step 1 was written ("
                             : "steps 1 to " + std::to_string(written) + " were written (";
        for (int n = 1; n <= written; ++n)
            text += std::string(n > 1 ? ", " : "") + FieldOfSaveStep(n).label;
        text += ")";
    }
    // The full count is tested before storeSent, or a confirmed store could be reported as
    // unconfirmed.
    if (written == kSaveStepCount)
        text += "; the drive confirmed the store in flash";
    else if (save.storeSent)
        text += "; the store-in-flash command was sent but not confirmed";
    else
        text += written > 0 ? "; nothing was stored in flash: the drive holds them until it restarts"
                            : "; nothing was stored in flash";
    text += backupPath.empty() ? "; no backup was made (--no-backup)" : "; backup: " + backupPath;
    return text;
}

} // namespace vexlor::cli

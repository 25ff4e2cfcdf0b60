#include "cli/interrupt.h"

#include "drive/parameter_fields.h"
#include "drive/parameter_save.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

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
    g_signal = 0;
    g_previousInt = std::signal(SIGINT, OnSignal);
    g_previousTerm = std::signal(SIGTERM, OnSignal);
}

ScopedInterruptFlag::~ScopedInterruptFlag() {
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

namespace {

void ThrowWhenSignalled() {
    if (const int signal = ScopedInterruptFlag::Signal())
        throw SaveStopped{signal};
}

} // namespace

const char *SignalName(int signal) {
    return signal == SIGTERM ? "SIGTERM" : signal == SIGINT ? "SIGINT" : "a signal";
}

bool SaveStopReporter::StoreConfirmed() const {
    return written_ == kSaveStepCount;
}

SaveStopReporter::SaveStopReporter(DriveSession &drive) : CliReporter(drive) {}

void SaveStopReporter::OnSaveStep(int number, int total, const std::string &name) {
    ThrowWhenSignalled();
    step_ = number;
    CliReporter::OnSaveStep(number, total, name);
}

std::string SaveStopReporter::Trace(int signal, const std::string &backupPath) const {
    std::string text = std::string("interrupted by ") + SignalName(signal) + " during the save: ";
    if (written_ == 0) {
        text += "no step was written";
    } else {
        text += written_ == 1 ? "step 1 was written ("
                              : "steps 1 to " + std::to_string(written_) + " were written (";
        for (int n = 1; n <= written_; ++n)
            text += std::string(n > 1 ? ", " : "") + FieldOfSaveStep(n).label;
        text += ")";
    }
    if (written_ == kSaveStepCount)
        text += "; the drive confirmed the store in flash";
    else if (step_ == kSaveStepCount)
        text += "; the store-in-flash command was sent but not confirmed";
    else
        text += written_ > 0 ? "; nothing was stored in flash: the drive holds them until it restarts"
                             : "; nothing was stored in flash";
    text += backupPath.empty() ? "; no backup was made (--no-backup)" : "; backup: " + backupPath;
    return text;
}

void SaveStopSleeper::SleepMs(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        ThrowWhenSignalled();
        const auto now = std::chrono::steady_clock::now();
        if (now >= end)
            return;
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(std::chrono::milliseconds(50), end - now));
    }
}

} // namespace vexlor::cli

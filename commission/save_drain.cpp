/*
 * Clears a slot's line before a save in one of two ways, chosen by slowDrain, and reports both in
 * the same form.
 */
#include "commission/save_drain.h"

#include "drive/parameter_save.h"

#include <chrono>

namespace vexlor {
namespace {

QuietLineResult WindowRead(int slot) {
    const auto start = std::chrono::steady_clock::now();
    QuietLineResult result;
    result.bytes = DiscardReadBeforeSave(slot);
    result.count = static_cast<long>(result.bytes.size());
    // Set without a test of the line, so after this read quiet carries no measurement.
    result.quiet = true;
    result.elapsedMs = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count());
    return result;
}

} // namespace

SaveDrainResult DrainBeforeSave(int slot, int baud, bool slowDrain) {
    SaveDrainResult r;
    r.slowDrain = slowDrain;
    r.quietMs = QuietTimeMs(baud);
    // Only the quiet drain is given quietMs and the limit.
    r.line = slowDrain ? WindowRead(slot) : DrainUntilQuiet(slot, r.quietMs, kSaveDrainLimitMs);
    return r;
}

} // namespace vexlor

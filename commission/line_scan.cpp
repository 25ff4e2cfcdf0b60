/*
 * Searches a line for drives by probing every planned address at every planned baud rate.
 * ParseScanPlan starts from the default plan, replaces what the operator gave and refuses a wait
 * too short for the rates. ScanLine then opens the line anew for each rate, probes the addresses
 * in turn and collects the answers, while the watcher sees the progress and may stop it. NoteOf is
 * applied to a collected answer to tell what is unusual about it.
 */
#include "commission/line_scan.h"

#include "commission/slave_address.h"
#include "commission/strict_number.h"
#include "drive/parameter_codec.h"

#include <algorithm>
#include <iterator>

namespace vexlor {

ScanPlan DefaultScanPlan() {
    ScanPlan plan;
    plan.bauds.assign(std::begin(kScanBaudRates), std::end(kScanBaudRates));
    for (int slave = kFirstDriveAddress; slave <= kLastDriveAddress; ++slave)
        plan.slaves.push_back(static_cast<std::uint8_t>(slave));
    return plan;
}

std::optional<ScanTimeoutTooShort> CheckScanTimeout(const ScanPlan &plan) {
    // A wait of 0 stands for the default of each rate, so there is nothing to check; the test for
    // an empty list keeps min_element from returning an end iterator that is then dereferenced.
    if (plan.firstByteMs <= 0 || plan.bauds.empty())
        return std::nullopt;
    // The slowest rate of the scan needs the longest wait.
    const int slowest = *std::min_element(plan.bauds.begin(), plan.bauds.end());
    const int least = ProbeMinimumMs(slowest);
    if (plan.firstByteMs >= least)
        return std::nullopt;
    return ScanTimeoutTooShort{slowest, least};
}

int ScanFirstByteMs(const ScanPlan &plan, int baud) {
    return plan.firstByteMs > 0 ? plan.firstByteMs : ProbeFirstByteMs(baud);
}

std::optional<ScanPlan> ParseScanPlan(const std::optional<std::string> &ratesText,
                                      const std::optional<std::string> &addressesText, int firstByteMs,
                                      const AddressRule &rule, ScanPlanRefusal &refusal) {
    ScanPlan plan = DefaultScanPlan();
    if (ratesText) {
        const auto bauds = ParseNumberList(*ratesText, kLowestScanRate, kHighestScanRate, false, refusal.error);
        if (!bauds) {
            refusal.fault = ScanPlanFault::kRates;
            return std::nullopt;
        }
        plan.bauds.assign(bauds->begin(), bauds->end());
    }
    // Negative values become 0 too, which ScanFirstByteMs takes as a request for the rate's
    // default.
    plan.firstByteMs = firstByteMs > 0 ? firstByteMs : 0;
    // Checked only once the rates are final, because the least wait depends on the slowest of
    // them. This refusal fills tooShort and leaves the error text alone.
    if (const std::optional<ScanTimeoutTooShort> low = CheckScanTimeout(plan)) {
        refusal.fault = ScanPlanFault::kTimeout;
        refusal.tooShort = *low;
        return std::nullopt;
    }
    if (addressesText) {
        const auto slaves = ParseSlaveAddresses(*addressesText, rule, refusal.error);
        if (!slaves) {
            refusal.fault = ScanPlanFault::kAddresses;
            return std::nullopt;
        }
        plan.slaves = *slaves;
    }
    return plan;
}

ScanNote NoteOf(const ScanAnswer &answer) {
    ScanNote note;
    // An exception answer returns before the configuration words are looked at.
    if (answer.probe.result == ProbeResult::kException) {
        note.exception = true;
        return note;
    }
    // The rate is cut to 16 bits for the compare: 115200 is matched against 49664.
    note.baudDiffers = answer.probe.words[3] != static_cast<std::uint16_t>(answer.baud);
    note.subdivisionRefused = !IsAcceptedIndexer(answer.probe.words[1]);
    return note;
}

ScanOutcome ScanLine(const ScanPlan &plan, ScanLineAccess &line, ScanWatcher &watcher) {
    ScanOutcome outcome;
    // 3 rates and 10 addresses make 30 probes; done reaches this only when the scan runs to its
    // end.
    outcome.total = static_cast<int>(plan.bauds.size() * plan.slaves.size());
    for (const int baud : plan.bauds) {
        // Asked before the line is opened, so this exit has nothing to close; the exits inside the
        // address loop must call Close first.
        if (watcher.StopBeforeRate(baud)) {
            outcome.end = ScanEnd::kStopped;
            return outcome;
        }
        const int slot = line.Open(baud); // each rate freshly opened
        if (slot < 0) {
            outcome.end = ScanEnd::kLineNotOpened;
            outcome.stoppedBaud = baud;
            return outcome;
        }
        const int firstByteMs = ScanFirstByteMs(plan, baud);
        for (const std::uint8_t slave : plan.slaves) {
            const ScanProgress progress{outcome.done, outcome.total, baud, slave,
                                        static_cast<int>(outcome.answers.size())};
            if (!watcher.BeforeProbe(progress)) {
                line.Close();
                outcome.end = ScanEnd::kStopped;
                return outcome;
            }
            const Probe probe = ProbeConfiguration(slot, slave, firstByteMs);
            ++outcome.done;
            if (probe.result == ProbeResult::kNotSent) {
                line.Close();
                outcome.end = ScanEnd::kProbeNotSent;
                outcome.stoppedBaud = baud;
                return outcome;
            }
            // An exception reply counts as an answer as well, since something at that address
            // responded.
            if (probe.result == ProbeResult::kDrive || probe.result == ProbeResult::kException) {
                outcome.answers.push_back({baud, slave, probe});
                watcher.Found(outcome.answers.back());
            }
            // Adds 1 for a garbled reply, which is counted but not listed among the answers.
            outcome.garbled += probe.result == ProbeResult::kGarbled;
        }
        line.Close();
    }
    return outcome;
}

} // namespace vexlor

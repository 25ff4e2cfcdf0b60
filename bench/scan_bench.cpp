// How long `vexlorctl scan` takes over the whole address range, with the probe wait that follows the
// rate (no --timeout) and with the fixed 100 ms wait of the earlier default (--timeout 100; the earlier
// probe read also paid the port rule's 30 ms per requested byte, so it cost 130 ms an address), in the
// same run against the paced simulator at one address; and what the margin of the wait has to cover here: the
// time from handing a probe to the driver to its first reply byte, beyond the wire time of request, frame gap
// and byte.
//
//   vexlor_bench_scan          (about 45 s)
#include "bench/bench_support.h"
#include "commission/scan_probe.h"
#include "modbus/requests.h"
#include "serial/port_table.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_process.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using vexlor::bench::Clock;
using vexlor::bench::MicrosSince;

// Runs vexlorctl with args, output dropped; returns the wall time in seconds, or -1 when it failed.
double ScanSeconds(const std::vector<std::string> &args) {
    const vexlor::bench::ProgramRun run = vexlor::bench::RunCtl(args);
    return run.exitCode == 0 ? run.ms / 1000.0 : -1;
}

// The first-byte latency of probes to the drive, minus the wire time the wait allows for, in ms.
void FirstByteLatency(const std::string &device, int baud) {
    vexlor::ResetPortTable();
    const int slot = vexlor::OpenPortPath(device, baud, nullptr);
    std::vector<double> beyond; // ms from the write to the first reply byte
    for (int i = 0; i < 200; ++i) {
        std::uint8_t request[8];
        vexlor::BuildReadRequest(5, 3000, 4, request);
        vexlor::PurgePortInput(slot);
        const auto start = Clock::now();
        vexlor::WritePort(slot, request, 8);
        std::uint8_t byte = 0;
        if (vexlor::ReadPortWithin(slot, &byte, 1, 1000) == 1)
            beyond.push_back(MicrosSince(start) / 1000.0);
        std::uint8_t rest[16];
        vexlor::ReadPort(slot, rest, 12, 100);
    }
    vexlor::ClosePort(slot);
    // The pseudo-terminal hands the request over at once and the simulator paces only its reply: what
    // is measured is one reply character (1.04 ms at 9600) plus the simulator's turnaround. A real line
    // adds the request's 8 characters and the 3.5-character gap, which the wait allows for by the rate.
    std::printf(
        "first reply byte after the request at %d bit/s: median %.2f ms, p99 %.2f ms, max %.2f ms; the "
        "wait allows %d ms (12.5 characters %d ms + margin %d ms)\n",
        baud, vexlor::bench::Median(beyond), vexlor::bench::Quantile(beyond, 0.99),
        vexlor::bench::Quantile(beyond, 1.0), vexlor::ProbeFirstByteMs(baud),
        vexlor::CharactersMs(12.5, baud), vexlor::kProbeMarginMs);
}

} // namespace

int main() {
    const int baud = 9600;
    vexlor::test::SimProcess sim({"--pace", "--baud", std::to_string(baud), "--slave", "5"});
    FirstByteLatency(sim.devicePath(), baud);
    const std::vector<std::string> base = {
        "--port", sim.devicePath(), "scan", "--baud", std::to_string(baud), "--slave", "1-247"};
    std::vector<std::string> fixed = base;
    fixed.insert(fixed.end(), {"--timeout", "100"});
    const double before = ScanSeconds(fixed);
    const double after = ScanSeconds(base);
    std::printf(
        "scan of 1-247 at %d bit/s: %.1f s with the wait from the rate (%d ms a silent address), "
        "%.1f s with --timeout 100; ratio %.2f (%.2f against the earlier 130 ms an address, %.1f s)\n",
        baud, after, vexlor::ProbeFirstByteMs(baud), before, after / before, after / (247 * 0.130),
        247 * 0.130);
    // The default scan's five rates: each silent address costs its rate's wait once.
    double fiveRates = 0;
    for (const int rate : {2400, 4800, 9600, 19200, 38400})
        fiveRates += 247 * vexlor::ProbeFirstByteMs(rate) / 1000.0;
    std::printf("a default scan (five rates, 1-247) waits %.1f s on a silent line; with the fixed wait "
                "5 x 247 x (100 + 30) ms = %.1f s; ratio %.2f\n",
                fiveRates, 5 * 247 * 0.130, fiveRates / (5 * 247 * 0.130));
    return before > 0 && after > 0 ? 0 : 1;
}

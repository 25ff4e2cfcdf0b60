// Accuracy of ReadPort's time-out rule on a line that never answers: a read of count bytes with
// time-out T must end 30 ms x count + T after it started, never earlier; and a read that has taken
// some bytes ends 30 ms after the last of them. Prints each case and the largest deviations.
//
//   vexlor_bench_read_timeouts [repeats]      (default 5 repeats per case)
#include "bench/bench_support.h"
#include "serial/port_table.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using vexlor::bench::Clock;

struct Case {
    int count;
    int timeoutMs;
    int waitingBytes; // bytes already waiting when the read starts (0: a silent line)
};

// Silent reads over the range the tool uses (8-byte write replies with 500..3000 ms, 13- and 21-byte
// read replies with 2000 ms) and a few short ones; then the 30 ms rule after the last byte.
constexpr Case kCases[] = {
    {1, 0, 0}, {1, 100, 0}, {8, 0, 0}, {8, 500, 0}, {13, 100, 0}, {21, 200, 0}, {13, 2000, 0}, {8, 500, 5},
};

double ExpectedMs(const Case &c) {
    return c.waitingBytes > 0 ? 30.0 : 30.0 * c.count + c.timeoutMs;
}

} // namespace

int main(int argc, char **argv) {
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    vexlor::bench::SilentLine silent;
    vexlor::ResetPortTable();
    const int slot = vexlor::OpenPortPath(silent.devicePath(), 9600, nullptr);
    if (slot < 0) {
        std::fprintf(stderr, "cannot open %s\n", silent.devicePath().c_str());
        return 1;
    }
    std::printf("ReadPort time-outs on a silent pseudo-terminal, %d reads per case (deviation = measured - "
                "expected)\n",
                repeats);
    std::printf("%6s %8s %8s %11s %11s %11s %11s\n", "count", "timeout", "waiting", "expected ms",
                "min dev ms", "max dev ms", "median ms");
    double earliest = 1e9, latest = -1e9;
    for (const Case &c : kCases) {
        std::vector<double> deviations;
        std::vector<double> taken;
        for (int r = 0; r < repeats; ++r) {
            std::vector<unsigned char> waiting(static_cast<std::size_t>(c.waitingBytes), 0x55);
            if (!waiting.empty())
                silent.Send(waiting);
            std::vector<std::uint8_t> buffer(static_cast<std::size_t>(c.count));
            const auto start = Clock::now();
            const int got = vexlor::ReadPort(slot, buffer.data(), c.count, c.timeoutMs);
            const double ms = vexlor::bench::MicrosSince(start) / 1000.0;
            if (got != c.waitingBytes)
                std::printf("  unexpected: %d bytes received instead of %d\n", got, c.waitingBytes);
            taken.push_back(ms);
            deviations.push_back(ms - ExpectedMs(c));
        }
        const double lo = *std::min_element(deviations.begin(), deviations.end());
        const double hi = *std::max_element(deviations.begin(), deviations.end());
        earliest = std::min(earliest, lo);
        latest = std::max(latest, hi);
        std::printf("%6d %8d %8d %11.1f %11.3f %11.3f %11.3f\n", c.count, c.timeoutMs, c.waitingBytes,
                    ExpectedMs(c), lo, hi, vexlor::bench::Median(taken));
    }
    vexlor::ClosePort(slot);
    const bool met = earliest >= 0.0 && latest <= 2.0;
    std::printf("\nLargest deviation: %+.3f ms late; earliest end %+.3f ms (goal: never early, at most 2 ms "
                "late) -> %s\n",
                latest, earliest, met ? "met" : "NOT met");
    return 0;
}

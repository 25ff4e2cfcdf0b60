// Several lines at once: four simulated lines with four drives each (a scripted peer per line that
// answers addresses 1-4 on its pseudo-terminal, each answer held back by the wire time of request and
// reply at 9600 bit/s, as on a real line), read with vexlorctl: the four lines in parallel in one run
// (--port L1,L2,L3,L4 --slave 1-4 read) against the same four lines one after the other (four runs of
// --port Li --slave 1-4 read). Goal: the parallel run takes at most 0.35 of the one-after-the-other run.
//
//   vexlor_bench_lines [repeats]
#include "bench/bench_support.h"
#include "tests/support/drive_peer.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using vexlor::test::DrivePeer;
using vexlor::test::PeerFault;
using vexlor::test::PeerRequest;

constexpr int kLines = 4;
constexpr int kDrivesPerLine = 4;
constexpr int kPacedBaud = 9600;

// Bytes of the reply to a request, by its function.
int ReplyBytes(const PeerRequest &r) {
    if (r.function == 0x03 && r.frame.size() >= 6)
        return 5 + 2 * (r.frame[4] << 8 | r.frame[5]);
    return 8;
}

std::unique_ptr<DrivePeer> PacedLine() {
    auto peer = std::make_unique<DrivePeer>();
    for (int a = 1; a <= kDrivesPerLine; ++a)
        peer->AddDrive(static_cast<std::uint8_t>(a));
    peer->SetFault([](const PeerRequest &r) {
        const double wire =
            vexlor::bench::WireMicros(static_cast<int>(r.frame.size()) + ReplyBytes(r), kPacedBaud);
        return PeerFault{static_cast<int>(wire / 1000.0 + 0.5)};
    });
    return peer;
}

// Runs vexlorctl with args, output dropped; returns the wall time in ms, or -1 when it failed.
double RunCtl(const std::vector<std::string> &args) {
    const vexlor::bench::ProgramRun run = vexlor::bench::RunCtl(args);
    return run.exitCode == 0 ? run.ms : -1;
}

} // namespace

int main(int argc, char **argv) {
    const int repeats = argc > 1 ? std::atoi(argv[1]) : 5;
    std::vector<std::unique_ptr<DrivePeer>> lines;
    std::string list;
    for (int i = 0; i < kLines; ++i) {
        lines.push_back(PacedLine());
        list += (i ? "," : "") + lines.back()->devicePath();
    }
    const std::string slaves = "1-" + std::to_string(kDrivesPerLine);
    std::vector<double> parallel, sequential;
    bool failed = false;
    for (int r = 0; r < repeats; ++r) {
        const double p = RunCtl({"--port", list, "--slave", slaves, "read"});
        double s = 0;
        for (const auto &line : lines) {
            const double one = RunCtl({"--port", line->devicePath(), "--slave", slaves, "read"});
            failed |= one < 0;
            s += one;
        }
        failed |= p < 0;
        parallel.push_back(p);
        sequential.push_back(s);
    }
    const double mp = vexlor::bench::Median(parallel), ms = vexlor::bench::Median(sequential);
    std::printf("%d lines x %d drives, read of the form, replies paced at %d bit/s; medians of %d runs\n",
                kLines, kDrivesPerLine, kPacedBaud, repeats);
    std::printf("  lines in parallel (one run)        %8.1f ms\n", mp);
    std::printf("  one line after the other (4 runs)  %8.1f ms\n", ms);
    std::printf("  ratio                              %8.3f   (goal: <= 0.35)%s\n", ms > 0 ? mp / ms : 0.0,
                failed ? "  SOME RUNS FAILED" : "");
    return failed ? 1 : 0;
}

// A list save of eight drives on one line against one drive's save and against the wire time, in the
// same run: `vexlorctl --slave 1-8 save FILE` and `vexlorctl --slave 1 save FILE` against the
// simulator playing eight drives (vexlor-sim --slave 1-8), unpaced and paced at 9600 bit/s; backups
// included. The goal of a line that serves the other drives while one waits out its pauses: the list
// takes at most twice one drive's time; its floor is the wire time of all eight (requests and replies).
//
//   vexlor_bench_fleet_save [repeats]      (default 3 runs of each case; medians)
#include "bench/bench_support.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_process.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using vexlor::bench::Median;
using vexlor::bench::WireMicros;

constexpr int kDrives = 8;
constexpr int kBaud = 9600;
// The pauses one drive needs between its own steps: after each of the first eleven steps and after the
// closing message.
constexpr double kPausesMs = 12 * 100.0;
// Bytes on the wire of one save (six function 06 steps, 8 + 8 bytes; six function 16 steps, 13 + 8)
// and of the backup read before it (four reads: 8-byte requests, replies of 13, 27, 13 and 13 bytes).
constexpr int kSaveWireBytes = 6 * (8 + 8) + 6 * (13 + 8);
constexpr int kBackupWireBytes = 4 * 8 + 13 + 27 + 13 + 13;

std::string ReadAll(const std::string &path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Medians {
    double one = 0, list = 0;
    int failures = 0;
};

Medians Measure(bool paced, int repeats, const vexlor::test::ScratchDir &dir) {
    std::vector<std::string> args{"--slave", "1-" + std::to_string(kDrives), "--state", dir.File("flash.txt")};
    if (paced)
        args.insert(args.end(), {"--pace", "--baud", std::to_string(kBaud)});
    vexlor::test::SimProcess sim(args);
    const std::vector<std::string> line{"--port", sim.devicePath(), "--baud", std::to_string(kBaud)};
    auto with = [&line](std::vector<std::string> more) {
        std::vector<std::string> all = line;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    vexlor::bench::RunCtl(with({"--slave", "1", "read", "--json"}), dir.File("drive.json"));
    const std::string file = dir.File("drive.json");
    if (ReadAll(file).empty())
        std::printf("   the read of drive 1 gave no parameter file\n");
    std::vector<double> one, list;
    Medians m;
    vexlor::bench::TakeTurns(
        repeats,
        [&] {
            const auto run = vexlor::bench::RunCtl(with({"--slave", "1", "save", file}));
            m.failures += run.exitCode != 0;
            one.push_back(run.ms);
        },
        [&] {
            const auto run =
                vexlor::bench::RunCtl(with({"--slave", "1-" + std::to_string(kDrives), "save", file}));
            m.failures += run.exitCode != 0;
            list.push_back(run.ms);
        });
    m.one = Median(one);
    m.list = Median(list);
    return m;
}

} // namespace

int main(int argc, char **argv) {
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    vexlor::test::ScratchDir dir;
    ::setenv("XDG_STATE_HOME", dir.File("state").c_str(), 1); // the backups stay in the scratch folder
    const double wireOneMs = WireMicros(kSaveWireBytes + kBackupWireBytes, kBaud) / 1000.0;
    const double wireListMs = kDrives * wireOneMs;
    std::printf("vexlorctl --slave 1-%d save FILE against --slave 1 save FILE, backups included, "
                "vexlor-sim --slave 1-%d, median of %d\n",
                kDrives, kDrives, repeats);
    std::printf("   floors at %d bit/s: one drive %.0f ms wire + %.0f ms pauses; %d drives %.0f ms of wire "
                "time (requests and replies)\n",
                kBaud, wireOneMs, kPausesMs, kDrives, wireListMs);
    std::printf("   %-8s %10s %10s %14s %16s %s\n", "LINE", "ONE (ms)", "LIST (ms)", "LIST / ONE", "LIST / WIRE",
                "GOAL");
    for (const bool paced : {false, true}) {
        const Medians m = Measure(paced, repeats, dir);
        std::printf("   %-8s %10.0f %10.0f %14.2f %16.2f %s%s\n", paced ? "paced" : "unpaced", m.one, m.list,
                    m.list / m.one, m.list / wireListMs, "LIST / ONE <= 2",
                    m.failures ? "  SOME RUNS FAILED" : "");
    }
    return 0;
}

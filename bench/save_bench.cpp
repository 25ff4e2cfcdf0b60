// How long `vexlorctl save FILE` takes, with the quiet-line wait before the first request (the CLI's
// way) and with the window's discard read (--slow-drain, which is what every CLI save did before), in
// the same run:
// 1. the drain alone on a quiet line (the wait that is measured and documented);
// 2. one save, backup included, against the paced simulator published as COM1, at 9600 and 115200
//    bit/s, with the share of the save that is wire time and the described pauses;
// 3. eight drives in a list (--slave 1-8) on one line: a peer that answers at eight addresses, each
//    reply delayed by the wire time of its request and reply at 9600 bit/s.
//
//   vexlor_bench_save [repeats]      (default 3 runs per single-save case; the list runs once)
#include "bench/bench_support.h"
#include "drive/parameter_save.h"
#include "serial/port_table.h"
#include "serial/quiet_line.h"
#include "tests/support/drive_peer.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_process.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using vexlor::bench::Clock;
using vexlor::bench::Median;
using vexlor::bench::MicrosSince;
using vexlor::bench::WireMicros;

// The described pauses of one save: 100 ms after each of the first eleven steps, and 100 ms after the
// closing message.
constexpr double kPausesMs = 12 * 100.0;

// Bytes on the wire of one save (requests and replies): six function 06 steps (8 + 8 bytes) and six
// function 16 steps (13 + 8 bytes); and of the backup before it: four reads (8-byte requests, replies
// of 13, 27, 13 and 13 bytes).
constexpr int kSaveWireBytes = 6 * (8 + 8) + 6 * (13 + 8);
constexpr int kBackupWireBytes = 4 * 8 + 13 + 27 + 13 + 13;
// Of these, the replies: the simulator paces only them (its pseudo-terminal hands a request over at
// once), so they are the wire time of the simulated line.
constexpr int kReplyBytes = 12 * 8 + 13 + 27 + 13 + 13;

// A run of vexlorctl and what it printed.
struct Run : vexlor::bench::ProgramRun {
    std::string out;
};

// Runs vexlorctl with args; its standard output is kept (in a file of dir), standard error dropped.
Run RunCtl(const std::vector<std::string> &args, const vexlor::test::ScratchDir &dir) {
    const std::string outPath = dir.File("ctl-out");
    Run run{vexlor::bench::RunCtl(args, outPath), {}};
    std::ifstream in(outPath);
    std::stringstream text;
    text << in.rdbuf();
    run.out = text.str();
    return run;
}

void DrainOnAQuietLine(int repeats) {
    vexlor::bench::SilentLine silent;
    vexlor::ResetPortTable();
    const int slot = vexlor::OpenPortPath(silent.devicePath(), 9600, nullptr);
    std::vector<double> quiet, window;
    for (int r = 0; r < repeats; ++r) {
        auto start = Clock::now();
        vexlor::DrainUntilQuiet(slot, vexlor::QuietTimeMs(9600), 4000);
        quiet.push_back(MicrosSince(start) / 1000.0);
        start = Clock::now();
        vexlor::DiscardReadBeforeSave(slot);
        window.push_back(MicrosSince(start) / 1000.0);
    }
    vexlor::ClosePort(slot);
    std::printf("1. drain on a quiet line, median of %d (silent pseudo-terminal):\n", repeats);
    std::printf("   quiet-line wait (QuietTimeMs(9600) = %d ms): %8.1f ms   (3.5 characters at 9600 bit/s: "
                "%.2f ms)\n",
                vexlor::QuietTimeMs(9600), Median(quiet), 35.0 * 1000.0 / 9600);
    std::printf("   the window's read (100 bytes, 1000 ms):      %8.1f ms   ratio %.1f\n", Median(window),
                Median(window) / Median(quiet));
}

// The medians of repeats saves of each drain, "before" (--slow-drain) and "after".
void OneSave(int baud, int repeats, const vexlor::test::ScratchDir &dir) {
    vexlor::test::SimProcess sim(
        {"--pace", "--baud", std::to_string(baud), "--com", "1", "--state", dir.File("flash.txt")});
    const std::string base = "--baud=" + std::to_string(baud);
    const Run read = RunCtl({"--port", "COM1", base, "read", "--json"}, dir);
    std::ofstream(dir.File("drive.json")) << read.out;
    std::vector<double> before, after;
    int failures = 0;
    for (int r = 0; r < repeats; ++r) {
        const Run slow =
            RunCtl({"--port", "COM1", base, "save", dir.File("drive.json"), "--slow-drain"}, dir);
        const Run fast = RunCtl({"--port", "COM1", base, "save", dir.File("drive.json")}, dir);
        failures += (slow.exitCode != 0) + (fast.exitCode != 0);
        before.push_back(slow.ms);
        after.push_back(fast.ms);
    }
    const double wireMs = WireMicros(kReplyBytes, baud) / 1000.0;
    const double lineMs = WireMicros(kSaveWireBytes + kBackupWireBytes, baud) / 1000.0;
    const double describedMs = wireMs + kPausesMs;
    std::printf("   %6d bit/s: before %7.0f ms, after %7.0f ms (ratio %.2f)%s\n", baud, Median(before),
                Median(after), Median(after) / Median(before), failures ? "  SOME RUNS FAILED" : "");
    std::printf(
        "                 wire time %.0f ms (the replies; a real line adds %.0f ms for the requests) + "
        "pauses %.0f ms = %.0f ms: %.0f %% of the save before, %.0f %% after\n",
        wireMs, lineMs - wireMs, kPausesMs, describedMs, 100.0 * describedMs / Median(before),
        100.0 * describedMs / Median(after));
}

void EightDrives(const vexlor::test::ScratchDir &dir) {
    constexpr int kBaud = 9600;
    vexlor::test::DrivePeer peer;
    for (int address = 1; address <= 8; ++address)
        peer.AddDrive(static_cast<std::uint8_t>(address));
    // Each answer comes after the wire time of its request and its reply at 9600 bit/s.
    peer.SetFault([](const vexlor::test::PeerRequest &r) {
        const int replyBytes = r.function == 0x03 ? 5 + 2 * r.frame[5] : 8;
        vexlor::test::PeerFault f;
        f.delayMs = static_cast<int>(
            std::ceil(WireMicros(static_cast<int>(r.frame.size()) + replyBytes, kBaud) / 1000.0));
        return f;
    });
    const Run read = RunCtl({"--port", peer.devicePath(), "--slave", "1", "read", "--json"}, dir);
    std::ofstream(dir.File("drive.json")) << read.out;
    const std::vector<std::string> list = {"--port", peer.devicePath(),     "--slave", "1-8",
                                           "save",   dir.File("drive.json")};
    std::vector<std::string> slowList = list;
    slowList.push_back("--slow-drain");
    const Run slow = RunCtl(slowList, dir);
    const Run fast = RunCtl(list, dir);
    const double describedMs =
        8 * (WireMicros(kSaveWireBytes + kBackupWireBytes, kBaud) / 1000.0 + kPausesMs);
    std::printf("3. eight drives in a list (--slave 1-8, backups included, 9600 bit/s wire delays):\n");
    std::printf("   before %7.0f ms, after %7.0f ms (ratio %.2f), exit %d / %d\n", slow.ms, fast.ms,
                fast.ms / slow.ms, slow.exitCode, fast.exitCode);
    std::printf("   wire time + pauses %.0f ms: %.0f %% of the list before, %.0f %% after\n", describedMs,
                100.0 * describedMs / slow.ms, 100.0 * describedMs / fast.ms);
}

} // namespace

int main(int argc, char **argv) {
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    vexlor::test::ScratchDir dir;
    ::setenv("VEXLOR_PORTS_DIR", dir.File("ports").c_str(), 1); // COM1 is the simulator, for both programs
    ::setenv("XDG_STATE_HOME", dir.File("state").c_str(), 1);   // the backups stay in the scratch folder
    std::printf("vexlorctl save: before = the window's discard read (--slow-drain), after = the quiet-line "
                "wait\n");
    DrainOnAQuietLine(5);
    std::printf("2. vexlorctl --port COM1 save FILE (backup included) against vexlor-sim --pace, median of "
                "%d:\n",
                repeats);
    for (const int baud : {9600, 115200})
        OneSave(baud, repeats, dir);
    EightDrives(dir);
    return 0;
}

// Soak run: many status polls (PollDriveStatus, as the window's timer makes them) against the
// simulator, which damages a share of its replies (short replies and bad CRCs, by probability). Every
// reply seen is classified by what arrived; the classes must match the faults the simulator counted,
// exactly, and the memory of both processes must not grow.
//
//   vexlor_soak [polls] [short probability] [badcrc probability] [seed]
//   defaults:    100000   0.01                0.01                 1
#include "bench/bench_support.h"
#include "common/modbus_crc16.h"
#include "drive/drive_status.h"
#include "serial/line_backend.h"
#include "serial/port_table.h"
#include "tests/support/sim_process.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace vexlor;

constexpr int kReplyBytes = 21; // 8 registers from 1000

// The platform's backend, with a copy of what the last read received.
class RecordingBackend : public LineBackend {
  public:
    explicit RecordingBackend(LineBackend &inner) : inner_(inner) {}
    LineOpenResult Open(const PortTextTarget &line, int baud) override { return inner_.Open(line, baud); }
    bool Close(PortHandle h) override { return inner_.Close(h); }
    int Write(PortHandle h, const std::uint8_t *data, int length) override {
        return inner_.Write(h, data, length);
    }
    int Read(PortHandle h, std::uint8_t *buffer, int count, int timeoutMs) override {
        lastCount = inner_.Read(h, buffer, count, timeoutMs);
        std::memcpy(last.data(), buffer, static_cast<std::size_t>(std::min(lastCount, kReplyBytes)));
        return lastCount;
    }
    void PurgeInput(PortHandle h) override { inner_.PurgeInput(h); }
    int InputWaiting(PortHandle h) override { return inner_.InputWaiting(h); }

    int lastCount = 0;
    std::array<std::uint8_t, kReplyBytes> last{};

  private:
    LineBackend &inner_;
};

class QuietReporter : public Reporter {
  public:
    void ShowStatusLine(const std::string &) override {}
    void ShowMessage(const std::string &) override {}
};

// What a reply was, judged from its bytes alone.
enum Seen { kGood, kBadCrcOnly, kShortOnly, kShortAndBadCrc, kOther, kSeenCount };
const char *const kSeenNames[] = {"good", "bad CRC", "short by 1", "short by 1 + bad CRC", "other"};

Seen Classify(const DriveStatusPoll &poll, const RecordingBackend &b) {
    const std::uint8_t *r = b.last.data();
    if (b.lastCount == kReplyBytes)
        return poll.exchange.ok() ? kGood : poll.exchange.status == kStatusCrc ? kBadCrcOnly : kOther;
    if (b.lastCount == kReplyBytes - 1 && !poll.exchange.ok()) {
        // Cut by one byte, the CRC's low byte is the last one left; a bad CRC then inverted it.
        const std::uint8_t crcLo = static_cast<std::uint8_t>(ModbusCrc16(r, kReplyBytes - 2) & 0xFF);
        return r[kReplyBytes - 2] == crcLo ? kShortOnly : kShortAndBadCrc;
    }
    return kOther;
}

bool Report(const char *what, long expected, long seen) {
    const bool same = expected == seen;
    std::printf("  %-34s simulator %7ld   seen %7ld   %s\n", what, expected, seen,
                same ? "match" : "MISMATCH");
    return same;
}

} // namespace

int main(int argc, char **argv) {
    const long polls = argc > 1 ? std::atol(argv[1]) : 100000;
    const std::string pShort = argc > 2 ? argv[2] : "0.01";
    const std::string pBadCrc = argc > 3 ? argv[3] : "0.01";
    const std::string seed = argc > 4 ? argv[4] : "1";

    test::SimProcess sim(
        {"--seed", seed, "--fault", "short=1:p=" + pShort, "--fault", "badcrc:p=" + pBadCrc});
    RecordingBackend backend(CurrentLineBackend());
    SetLineBackend(&backend);
    ResetPortTable();
    ModbusLine line;
    line.slot = OpenPortPath(sim.devicePath(), 115200, nullptr);
    if (line.slot < 0) {
        std::fprintf(stderr, "cannot open %s\n", sim.devicePath().c_str());
        return 1;
    }
    line.echo.sendLine = [](const std::string &) {};
    line.echo.receiveLine = [](const std::string &) {};
    QuietReporter reporter;

    // The simulator's drive stands still: every good reply must show its starting state.
    const DriveStatusTexts still{"Current Pos:0", "Object Pos:0", "State:Idle[000]", "ObjectRpm：0.0"};
    long seen[kSeenCount] = {}, status[5] = {}, wrongValues = 0;
    long rssStart = 0, simRssStart = 0;
    const long warmUp = std::min<long>(1000, polls / 10);
    const auto start = bench::Clock::now();
    for (long i = 0; i < polls; ++i) {
        if (i == warmUp) {
            rssStart = bench::ResidentKiB(::getpid());
            simRssStart = bench::ResidentKiB(sim.pid());
        }
        const DriveStatusPoll poll = PollDriveStatus({line, 1}, reporter);
        ++status[poll.exchange.status < 5 ? poll.exchange.status : 4];
        const Seen s = Classify(poll, backend);
        ++seen[s];
        if (s == kGood &&
            (!poll.texts || poll.texts->currentPos != still.currentPos ||
             poll.texts->objectPos != still.objectPos || poll.texts->runState != still.runState))
            ++wrongValues;
    }
    const double seconds = bench::MicrosSince(start) / 1e6;
    const long rssEnd = bench::ResidentKiB(::getpid());
    const long simRssEnd = bench::ResidentKiB(sim.pid());
    ClosePort(line.slot);
    SetLineBackend(nullptr);
    sim.Stop();
    const std::string counters = sim.stderrText();

    std::printf(
        "Soak: %ld status polls in %.1f s (%.0f per second), faults short=1:p=%s badcrc:p=%s seed %s\n",
        polls, seconds, static_cast<double>(polls) / seconds, pShort.c_str(), pBadCrc.c_str(), seed.c_str());
    std::printf("  statuses: 0=%ld 1=%ld 2=%ld 3=%ld 4=%ld\n", status[0], status[1], status[2], status[3],
                status[4]);
    std::printf("  replies seen:");
    for (int k = 0; k < kSeenCount; ++k)
        std::printf(" %s=%ld%s", kSeenNames[k], seen[k], k + 1 < kSeenCount ? "," : "\n");
    std::printf("  simulator: %s", counters.c_str());
    bool ok = true;
    const long injShort = test::SimCounter(counters, "short");
    const long injBadCrc = test::SimCounter(counters, "badcrc");
    ok &= Report("requests answered", polls, test::SimCounter(counters, "answered"));
    ok &= Report("short replies", injShort, seen[kShortOnly] + seen[kShortAndBadCrc]);
    ok &= Report("bad CRCs", injBadCrc, seen[kBadCrcOnly] + seen[kShortAndBadCrc]);
    ok &= Report("good replies", polls - injShort - injBadCrc + seen[kShortAndBadCrc], seen[kGood]);
    ok &= Report("status 2 (CRC mismatch)", injShort + injBadCrc - seen[kShortAndBadCrc], status[kStatusCrc]);
    ok &= Report("other outcomes", 0, seen[kOther] + wrongValues);
    std::printf(
        "  RSS after %ld polls and at the end: tool %ld -> %ld KiB (%+ld), simulator %ld -> %ld KiB (%+ld)\n",
        warmUp, rssStart, rssEnd, rssEnd - rssStart, simRssStart, simRssEnd, simRssEnd - simRssStart);
    ok &= rssEnd - rssStart <= 64 && simRssEnd - simRssStart <= 64; // a page or two of allocator noise
    std::printf("Soak %s\n", ok ? "passed" : "FAILED");
    return ok ? 0 : 1;
}

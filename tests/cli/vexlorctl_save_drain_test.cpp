// What vexlorctl save does with the line before each drive's first request, run as a separate process
// against a scripted drive on a pseudo-terminal: it drops what is waiting (here three stray bytes after
// the backup's last reply) and waits for a quiet line, or with --slow-drain makes the window's read;
// either way the dropped bytes show with --trace and in the --log, and the same twelve requests follow.
#include "tests/support/cli_process.h"
#include "tests/support/drive_peer.h"
#include "tests/support/frames.h"
#include "tests/support/pty_pair.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace vexlor {
namespace {

using test::Bytes;
using test::CliRun;
using test::ScriptedReply;
using test::WithCrc;

Bytes Registers(const std::vector<std::uint16_t> &words) {
    Bytes frame{0x01, 0x03, static_cast<std::uint8_t>(2 * words.size())};
    for (const std::uint16_t w : words) {
        frame.push_back(static_cast<std::uint8_t>(w >> 8));
        frame.push_back(static_cast<std::uint8_t>(w));
    }
    return WithCrc(frame);
}

// The four parameter blocks of a drive holding the factory set (3000, 3010, 3025, 3036).
std::vector<Bytes> FactoryBlocks() {
    return {Registers({1, 16, 0, 9600}), Registers({0x0003, 0x0D40, 0, 0, 0, 0x0C80, 0, 0, 0, 0, 50}),
            Registers({0x3F33, 0x3333, 0x4396, 0x0000}), Registers({0x4270, 0x0000, 0x42F0, 0x0000})};
}

Bytes Write06(std::uint16_t reg, std::uint16_t value) {
    return WithCrc({0x01, 0x06, static_cast<std::uint8_t>(reg >> 8), static_cast<std::uint8_t>(reg),
                    static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)});
}

Bytes Write16(std::uint16_t reg, std::uint32_t value) {
    return WithCrc({0x01, 0x10, static_cast<std::uint8_t>(reg >> 8), static_cast<std::uint8_t>(reg), 0x00,
                    0x02, 0x04, static_cast<std::uint8_t>(value >> 24),
                    static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                    static_cast<std::uint8_t>(value)});
}

// The twelve requests of a save of the factory set to slave 1, in the order of the steps.
std::vector<Bytes> TwelveRequests() {
    return {Write06(3000, 1),          Write06(3001, 16),         Write06(3002, 0),
            Write06(3003, 9600),       Write16(3010, 200000),     Write16(3014, 3200),
            Write06(3020, 50),         Write16(3036, 0x42700000), Write16(3038, 0x42F00000),
            Write16(3025, 0x3F333333), Write16(3027, 0x43960000), Write06(4002, 0)};
}

// What the drive answers: a function 06 request is echoed; a function 16 request gets its first eight
// bytes' header back (address, function, register, count) with a CRC.
Bytes Echo(const Bytes &request) {
    if (request[1] == 0x06)
        return request;
    return WithCrc(Bytes(request.begin(), request.begin() + 6));
}

const Bytes kStray = {0xDE, 0xAD, 0xBE};

// A frame of slave 1 as slave n sends or receives it: its address byte changed, its CRC anew.
Bytes OfSlave(const Bytes &frame, std::uint8_t slave) {
    Bytes out(frame.begin(), frame.end() - 2);
    out[0] = slave;
    return WithCrc(out);
}

// The twelve requests of a save to slave n of a list: each drive keeps its own address in step 1.
std::vector<Bytes> TwelveRequestsTo(std::uint8_t slave) {
    std::vector<Bytes> requests = TwelveRequests();
    requests[0] = Write06(3000, slave);
    for (Bytes &r : requests)
        r = OfSlave(r, slave);
    return requests;
}

// The script of one drive: the backup's four reads (the last reply followed by stray bytes when asked),
// then the echoes of the twelve steps. The replies come from slave.
std::vector<ScriptedReply> OneDrive(bool strayBytes, std::uint8_t slave = 1) {
    std::vector<ScriptedReply> script;
    for (const Bytes &block : FactoryBlocks())
        script.push_back({OfSlave(block, slave)});
    if (strayBytes)
        script.back().bytes.insert(script.back().bytes.end(), kStray.begin(), kStray.end());
    for (const Bytes &request : TwelveRequestsTo(slave))
        script.push_back({Echo(request)});
    return script;
}

class SaveDrainTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::ofstream(dir.File("factory.json")) << R"({"formatVersion": 1, "deviceAddr": "1", "indexer": "16",
            "driveBaud": "9600", "homeMaxSteps": "200000", "switchOffSteps": "3200", "staticCurrent": "50",
            "dropRatio": "70", "dropRpm": "300.0", "homeRpm": "60.0", "runRpm": "120.0",
            "workMode": {"upSwitch": "high", "dwSwitch": "high", "zeroSwitch": "high", "holdWhenStopped": true,
                         "reverseDirection": false, "errorOnUpSwitch": false, "errorOnDwSwitch": false}})";
    }

    CliRun Save(const std::string &slave, std::vector<std::string> extra) {
        std::vector<std::string> args{"--port",        pty.slavePath(), "--slave",
                                      slave,           "--trace",       "--log",
                                      dir.File("log"), "save",          dir.File("factory.json")};
        args.insert(args.end(), extra.begin(), extra.end());
        return cli.Run(args);
    }

    // The requests of the save of drive n (0 based) of a run: each drive's four backup reads come first.
    std::vector<Bytes> SaveRequestsOf(const std::vector<Bytes> &requests, std::size_t n) const {
        const std::size_t first = n * 16 + 4;
        if (requests.size() < first + 12)
            return {};
        return std::vector<Bytes>(requests.begin() + static_cast<long>(first),
                                  requests.begin() + static_cast<long>(first + 12));
    }

    test::ScratchDir dir;
    test::CliProcess cli{dir};
    test::PtyPair pty;
};

struct DrainCase {
    const char *name;
    bool slowDrain;
    bool strayBytes;
    const char *traceLine; // what --trace shows for the drain
    const char *logNote;   // the start of the log's note on it
};

class SaveDrainCases : public SaveDrainTest, public ::testing::WithParamInterface<DrainCase> {};

TEST_P(SaveDrainCases, DropsWhatWaitsReportsItAndSendsTheTwelveRequests) {
    const DrainCase &c = GetParam();
    pty.AnswerRequests(OneDrive(c.strayBytes));
    const CliRun run =
        Save("1", c.slowDrain ? std::vector<std::string>{"--slow-drain"} : std::vector<std::string>{});
    const std::vector<Bytes> requests = pty.WaitRequests();
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;

    ASSERT_EQ(requests.size(), 16u) << "four backup reads, then the twelve steps";
    EXPECT_EQ(SaveRequestsOf(requests, 0), TwelveRequests());
    // The trace line is talk, on standard error; the save's progress stays on standard output.
    EXPECT_NE(run.err.find(std::string(c.traceLine) + "\n"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("[1/12] device address\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find("warning"), std::string::npos) << "a quiet line after the drain is no warning";
    const std::string log = test::ReadWholeFile(dir.File("log"));
    EXPECT_NE(log.find(c.logNote), std::string::npos) << log;
    EXPECT_NE(log.find("< 01 03 08 42 70 00 00 42 f0 00 00 75 b2 | slave 1, 03 reply, 8 data bytes"),
              std::string::npos)
        << "the stray bytes are not logged as part of the backup's last reply\n"
        << log;
}

INSTANTIATE_TEST_SUITE_P(
    Drains, SaveDrainCases,
    ::testing::Values(
        DrainCase{"QuietLine", false, false, "discarded before the save[0]:",
                  "< - | discarded before the save: 0 bytes, then the line was quiet for 30 ms"},
        DrainCase{"StrayBytes", false, true, "discarded before the save[3]: de ad be",
                  "< de ad be | discarded before the save: 3 bytes, then the line was quiet for 30 ms"},
        DrainCase{
            "SlowDrainStrayBytes", true, true, "discarded before the save[3]: de ad be",
            "< de ad be | discarded before the save by the window's read (100 bytes, 1000 ms): 3 bytes"},
        DrainCase{"SlowDrainQuietLine", true, false, "discarded before the save[0]:",
                  "< - | discarded before the save by the window's read (100 bytes, 1000 ms): 0 bytes"}),
    [](const ::testing::TestParamInfo<DrainCase> &p) { return std::string(p.param.name); });

// The drives of a list share the line, interleaved: a peer that answers at both addresses, with stray
// bytes behind drive 1's last backup reply.
TEST_F(SaveDrainTest, EachDriveOfAListGetsItsOwnDrain) {
    test::DrivePeer peer;
    peer.AddDrive(1);
    peer.AddDrive(2);
    std::mutex mutex;
    std::map<int, std::vector<Bytes>> requestsOf; // by address, in the order they came
    peer.SetFault([&](const test::PeerRequest &r) {
        std::lock_guard<std::mutex> lock(mutex);
        requestsOf[r.address].push_back(r.frame);
        test::PeerFault f;
        if (r.address == 1 && r.firstRegister == 3036 && requestsOf[1].size() == 4)
            f.trailing = kStray;
        return f;
    });
    const CliRun run = cli.Run({"--port", peer.devicePath(), "--slave", "1,2", "--trace", "save",
                                dir.File("factory.json")});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    std::lock_guard<std::mutex> lock(mutex);
    for (const std::uint8_t slave : {std::uint8_t{1}, std::uint8_t{2}}) {
        const std::vector<Bytes> &requests = requestsOf[slave];
        ASSERT_EQ(requests.size(), 16u) << "drive " << int(slave) << ": four backup reads, then the twelve steps";
        EXPECT_EQ(std::vector<Bytes>(requests.begin() + 4, requests.end()), TwelveRequestsTo(slave))
            << "each drive keeps its own address";
    }
    EXPECT_NE(run.err.find("discarded before the save[3]: de ad be\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("discarded before the save[0]:\n"), std::string::npos) << run.err;
}

} // namespace
} // namespace vexlor

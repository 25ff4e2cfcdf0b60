// vexlorctl never takes what is left of one exchange for the next one's reply: trailing bytes of one
// drive's answer, noise after a reply, the rest of a reply to a process that was killed, or a late
// echo inside a retry pause of the save, are dropped before the next request.
#include "tests/support/cli_process.h"
#include "tests/support/drive_peer.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <regex>
#include <thread>

namespace vexlor {
namespace {

using test::CliRun;
using test::PeerFault;
using test::PeerRequest;

class CliStaleReplyTest : public ::testing::Test {
  protected:
    CliRun Run(const std::string &slave, std::vector<std::string> command) {
        std::vector<std::string> args{"--port", peer.devicePath(), "--slave", slave};
        args.insert(args.end(), command.begin(), command.end());
        return cli.Run(args);
    }

    test::DrivePeer peer;
    test::ScratchDir dir;
    test::CliProcess cli{dir};
};

// Drive 1 adds bytes behind its answer; they used to open drive 2's reply.
TEST_F(CliStaleReplyTest, TrailingBytesOfOneDriveDoNotSpoilTheNext) {
    peer.AddDrive(1);
    peer.AddDrive(2);
    peer.SetRegister(2, 3001, 32);
    peer.SetFault([](const PeerRequest &r) {
        PeerFault f;
        if (r.address == 1)
            f.trailing = {0x01, 0x03, 0x02};
        return f;
    });
    const CliRun run = Run("1-2", {"raw", "read", "3001", "1"});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("--- slave 2 ---\n3001 = 32 (0x0020)\n"), std::string::npos) << run.out;
}

// Drive 1 answers 2300 ms late, after its read gave up (2210 ms) and after drive 2's request went out,
// and drive 2 is silent. Drive 1's reply used to pass for drive 2's ("ok" with drive 1's data); it
// comes from another address, so vexlorctl drops it and drive 2 fails with status 1.
TEST_F(CliStaleReplyTest, ALateReplyOfDrive1IsNoAnswerOfASilentDrive2) {
    peer.AddDrive(1);
    peer.SetFault([](const PeerRequest &) {
        PeerFault f;
        f.delayMs = 2300;
        return f;
    });
    const CliRun run = Run("1-2", {"raw", "read", "3001", "1"});
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_EQ(run.out.find("3001 = 16"), std::string::npos) << run.out;
    EXPECT_TRUE(std::regex_search(run.out, std::regex(R"(\n1 +failed +read failed: status 1 )"))) << run.out;
    EXPECT_TRUE(std::regex_search(run.out, std::regex(R"(\n2 +failed +read failed: status 1 )"))) << run.out;
    EXPECT_NE(run.err.find("read failed: status 1 (a reply from slave 1, not slave 2, was dropped)\n"),
              std::string::npos)
        << run.err;
}

// Step 3's first echo comes 1400 ms late, inside the 500 ms pause before its second attempt, and the
// drive refuses the store in flash. The late echo used to pass for the second attempt's, so each later
// step read the echo of the one before, the refusal was never seen, and the save said "written
// successfully" while the drive would lose the parameters at the next power-up.
TEST_F(CliStaleReplyTest, ARefusedStoreInFlashAfterALateEchoFailsTheSave) {
    peer.AddDrive(1);
    const CliRun read = Run("1", {"read", "--json"});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    std::ofstream(dir.File("drive.json")) << read.out;
    const int first = peer.RequestCount();
    peer.SetFault([first](const PeerRequest &r) {
        PeerFault f;
        if (r.index == first + 2)
            f.delayMs = 1400;
        if (r.firstRegister == 4002)
            f.exceptionCode = 4;
        return f;
    });
    const CliRun save = Run("1", {"save", dir.File("drive.json"), "--no-backup"});
    EXPECT_EQ(save.exitCode, 1) << save.out << save.err;
    EXPECT_NE(save.err.find("Failed to set successful parameter to write to flash [step 12, status 3"),
              std::string::npos)
        << save.err;
    EXPECT_EQ(save.out.find("written successfully"), std::string::npos) << save.out;
    EXPECT_EQ(peer.RequestCount(), first + 11 + 1 + 3)
        << "steps 1-11, a second attempt of step 3, three of 12";
}

// These two run at 1200 bit/s, a frame gap of 30 ms: on a busy machine the scripted drive's sleeps
// stretch and a pseudo-terminal may hand bytes over in bursts up to 20 ms apart, which at 9600 bit/s
// (4 ms) would look like silence in the middle of the leftovers.

// Noise after the first block's reply: four bytes at once, then one every 2 ms. The next block waits
// until the line is quiet, and the read is clean.
TEST_F(CliStaleReplyTest, AReadWithNoiseAfterTheFirstReplyIsClean) {
    peer.AddDrive(1);
    peer.SetFault([](const PeerRequest &r) {
        PeerFault f;
        if (r.index == 0) {
            f.trailing = test::Bytes(24, 0x5a);
            f.trailingAtOnce = 4;
            f.trailingGapMs = 2;
        }
        return f;
    });
    const CliRun run = Run("1", {"--baud", "1200", "read"});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
}

// A process killed while its reply is still on the wire (a byte a millisecond): the next process opens
// the line while the rest arrives, waits until the line is quiet, and reads cleanly.
TEST_F(CliStaleReplyTest, AReadRightAfterAProcessKilledMidReplyIsClean) {
    peer.AddDrive(1);
    peer.SetFault([](const PeerRequest &) {
        PeerFault f;
        f.byteGapMs = 1;
        return f;
    });
    const pid_t killed =
        cli.Start({"--port", peer.devicePath(), "--baud", "1200", "raw", "read", "3000", "40"}); // 85 bytes
    ASSERT_GT(killed, 0);
    for (int i = 0; i < 2000 && peer.RequestCount() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(peer.RequestCount(), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(::kill(killed, SIGKILL), 0);
    cli.Finish(killed);
    const CliRun run = Run("1", {"--baud", "1200", "--log", dir.File("log"), "read"});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err << test::ReadWholeFile(dir.File("log"));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(peer.RequestCount(), 5) << "the killed one and four blocks, each sent once";
}

} // namespace
} // namespace vexlor

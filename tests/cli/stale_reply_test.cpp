// vexlorctl never takes what is left of one exchange for the next one's reply: trailing bytes of one
// drive's answer, or a late echo inside a retry pause of the save, are dropped before the next request.
#include "tests/support/cli_process.h"
#include "tests/support/drive_peer.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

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

} // namespace
} // namespace vexlor

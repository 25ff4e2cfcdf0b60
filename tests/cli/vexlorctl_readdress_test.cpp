// vexlorctl readdress against the simulator: a drive takes a new address after a restart (the simulator
// is stopped and started again with its flash file, behind the same link, as a drive is powered off and
// on behind the same adapter); refusals write nothing.
#include "tests/support/cli_process.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_process.h"
#include "tests/support/stopwatch.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <thread>

namespace vexlor {
namespace {

using test::CliRun;

// Runs vexlorctl readdress against a simulated drive whose flash file and link path outlive a
// restart, so a stored address can take effect while --port stays the same. Short commands go
// through Run. Where something must happen during the wait, a test calls Start, then
// WaitForOutput, then restarts the drive or sends a signal, and collects the result with Finish. A
// simulator has to be running before the first command. Refusals are judged by the message
// together with the simulator's counters or a register read back.
class ReaddressTest : public ::testing::Test {
  protected:
    void StartDrive(std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"--state", dir.File("flash.txt"), "--link", link};
        // The additional options come after the state and link options. RestartDrive passes none,
        // so options given to the first start are not repeated.
        args.insert(args.end(), extra.begin(), extra.end());
        sim = std::make_unique<test::SimProcess>(args);
    }
    // A power cycle: the simulator ends and starts again from its flash file.
    void RestartDrive() {
        // The old simulator must end first: the assignment in StartDrive builds the new one before
        // it destroys the old, and both would then use the same link and flash file.
        sim->Stop();
        StartDrive();
    }
    CliRun Run(std::vector<std::string> command, const std::string &slave = "1") {
        return cli.Run(Args(std::move(command), slave));
    }
    std::vector<std::string> Args(std::vector<std::string> command, const std::string &slave = "1") {
        std::vector<std::string> args{"--port", link, "--slave", slave};
        // The port and slave options go before the command word, whose own options follow it.
        args.insert(args.end(), command.begin(), command.end());
        return args;
    }
    // Register 3000 of the drive at slave, as raw read prints it.
    std::string DeviceAddress(const std::string &slave) { return Run({"raw", "read", "3000", "1"}, slave).out; }
    // Waits until the output of the run started last holds text.
    bool WaitForOutput(const std::string &text) {
        const auto start = std::chrono::steady_clock::now();
        // Reads the output file again and again while the command still runs, so it depends on the
        // text reaching the file before the command ends.
        while (test::ReadWholeFile(cli.outPath()).find(text) == std::string::npos) {
            // After 10 s the wait gives up and returns false, so a command that never prints the
            // text fails the test instead of hanging it.
            if (test::MillisSince(start) > 10000)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    // The order of these members matters: link and cli are built from dir, so dir comes first.
    // Destruction runs backwards, so the simulator ends before the folder with its flash file
    // goes.
    test::ScratchDir dir;
    const std::string link = dir.File("line");
    std::unique_ptr<test::SimProcess> sim;
    test::CliProcess cli{dir};
};

TEST_F(ReaddressTest, TheDriveIsFoundAtTheNewAddressOnceTheOperatorRestartsIt) {
    StartDrive();
    const pid_t pid = cli.Start(Args({"readdress", "7", "--wait", "30"}));
    ASSERT_GT(pid, 0);
    // This text comes after both steps, so the address is in flash by now. A restart before that
    // could lose the new address.
    ASSERT_TRUE(WaitForOutput("Waiting up to 30 s")) << test::ReadWholeFile(cli.errPath());
    std::this_thread::sleep_for(std::chrono::milliseconds(1200)); // a look or two finds nothing
    RestartDrive();
    const CliRun run = cli.Finish(pid);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The whole output is compared, so the looks that found no drive must leave no line behind.
    EXPECT_EQ(run.out, "[1/2] device address\n"
                       "[2/2] store in flash\n"
                       "slave 1: device address 7 written and stored in flash; the drive takes it after a "
                       "restart\n"
                       "Restart the drive now (power off and on). Waiting up to 30 s for it to answer at 7 "
                       "(Ctrl-C stops the wait) ...\n"
                       "slave 7 answers with device address 7: the drive is readdressed\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(Run({"raw", "read", "3000", "1"}, "1").exitCode, 1) << "nothing is left at the old address";
}

TEST_F(ReaddressTest, StoreNowAndConfirmAfterTheRestart) {
    StartDrive();
    // With --wait 0 the command returns after the store, and the confirmation is left to a
    // separate run.
    const CliRun stored = Run({"readdress", "12", "--wait", "0"});
    EXPECT_EQ(stored.exitCode, 0) << stored.err;
    EXPECT_NE(stored.out.find("Restart the drive (power off and on), then confirm with: vexlorctl -p " + link +
                              " readdress 12 --confirm\n"),
              std::string::npos)
        << stored.out;
    // The drive has stored 12 but still runs with its old address, so a confirmation before the
    // restart must fail with exit code 1.
    const CliRun early = Run({"readdress", "12", "--confirm"});
    EXPECT_EQ(early.exitCode, 1);
    EXPECT_NE(early.err.find("error: nothing answers at slave 12: not confirmed; restart the drive"),
              std::string::npos)
        << early.err;
    RestartDrive();
    const CliRun confirmed = Run({"readdress", "12", "--confirm"});
    EXPECT_EQ(confirmed.exitCode, 0) << confirmed.err;
    EXPECT_EQ(confirmed.out, "slave 12 answers with device address 12: the drive is readdressed\n");
}

TEST_F(ReaddressTest, CtrlCEndsTheWaitAndSaysHowToConfirmLater) {
    StartDrive();
    const pid_t pid = cli.Start(Args({"readdress", "9"}));
    ASSERT_GT(pid, 0);
    // No --wait is given, so this also fixes the default of 60 s. The signal has to come after
    // this text; sent earlier, it could hit the command while it still writes.
    ASSERT_TRUE(WaitForOutput("Waiting up to 60 s")) << test::ReadWholeFile(cli.errPath());
    kill(pid, SIGINT);
    const CliRun run = cli.Finish(pid);
    // 130 is 128 plus 2, the number of SIGINT, as shells report a program ended by Ctrl-C.
    EXPECT_EQ(run.exitCode, 130);
    EXPECT_NE(run.err.find("error: stopped waiting; the drive has stored 9: after its restart confirm with: "
                           "vexlorctl -p " +
                           link + " readdress 9 --confirm\n"),
              std::string::npos)
        << run.err;
}

TEST_F(ReaddressTest, AnAddressThatAnswersIsNeverGivenToASecondDrive) {
    // One simulator answers at 1, 2 and 3, so the new address 3 is already taken.
    StartDrive({"--slave", "1-3"});
    const CliRun run = Run({"readdress", "3"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "error: a drive answers at slave 3 with device address 3: nothing was written: two "
                       "drives must not share an address; choose another one, or take that drive off the "
                       "line\n");
    // Not even the line of step 1 may appear: the check of the new address comes before the first
    // write.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(DeviceAddress("1"), "3000 = 1 (0x0001)\n");
}

TEST_F(ReaddressTest, NoDriveAtTheOldAddressWritesNothing) {
    StartDrive();
    // The drive sits at 1 while the command asks for slave 2.
    const CliRun run = Run({"readdress", "4"}, "2");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("error: nothing answers at slave 2: nothing was written; check --slave"),
              std::string::npos)
        << run.err;
    // The count comes from the simulator itself, not over the line: a drive that has answered
    // nothing has accepted no write.
    EXPECT_EQ(test::SimCounter(sim->Command("stats"), "answered"), 0);
}

TEST_F(ReaddressTest, AFailedStoreSaysThatTheDriveKeepsItsAddress) {
    // A flash file in a folder that does not exist: the drive answers the store with exception 04.
    sim = std::make_unique<test::SimProcess>(
        std::vector<std::string>{"--state", dir.File("gone/flash.txt"), "--link", link});
    // Step 1 writes the address and succeeds; step 2, the store, fails. The message must tell
    // these apart, because the drive goes back to 1 when it restarts.
    const CliRun run = Run({"readdress", "6", "--wait", "0"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("error: Failed to set successful parameter to write to flash [step 2, status "),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("; the address is written but not stored: the drive keeps 1 after a restart\n"),
              std::string::npos)
        << run.err;
}

struct Refusal {
    const char *name;
    std::vector<std::string> args;
    // Text rather than a number, because one case passes the range 1-2.
    std::string slave;
    // A part of the message that is enough to tell this refusal from the others.
    std::string error;
};

class ReaddressRefusalTest : public ReaddressTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(ReaddressRefusalTest, IsAUsageErrorAndSendsNothing) {
    StartDrive();
    // The count is taken before the run and compared afterwards, so the test does not depend on
    // where the simulator starts counting.
    const long before = test::SimCounter(sim->Command("stats"), "requests");
    const CliRun run = Run(GetParam().args, GetParam().slave);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(GetParam().error), std::string::npos) << run.err;
    EXPECT_EQ(test::SimCounter(sim->Command("stats"), "requests"), before);
}

// 250 fits in a byte but lies above 247, the highest Modbus slave address, so the message points
// to --any-address; 256 does not fit at all. Hexadecimal and exponent forms such as 0x05 and 1e3
// are refused rather than read in part.
INSTANTIATE_TEST_SUITE_P(
    Readdress, ReaddressRefusalTest,
    ::testing::Values(
        Refusal{"SameAddress", {"readdress", "1"}, "1", "error: slave 1 is the drive's address already"},
        Refusal{"Broadcast", {"readdress", "0"}, "1", "error: NEW: 0 is the broadcast address"},
        Refusal{"Reserved", {"readdress", "250"}, "1", "add --any-address"},
        Refusal{"NotANumber", {"readdress", "0x05"}, "1", "error: NEW: "},
        Refusal{"TooHigh", {"readdress", "256"}, "1", "error: NEW: "},
        Refusal{"AList", {"readdress", "5"}, "1-2", "error: readdress takes one drive"},
        Refusal{"WaitNotANumber", {"readdress", "5", "--wait", "1e3"}, "1", "--wait"}),
    [](const ::testing::TestParamInfo<Refusal> &p) { return p.param.name; });

} // namespace
} // namespace vexlor

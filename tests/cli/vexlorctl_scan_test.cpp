// scan: a drive is found at its own rate alone, printed as it is found, with a note when its baud
// register or its subdivision is odd; Ctrl-C prints what was found so far and exits 130. Each case: the
// arguments, the exit code and the lines printed.
#include "tests/support/cli_process.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace vexlor::test {
namespace {

class ScanTest : public ::testing::Test {
  protected:
    CliRun Run(const std::vector<std::string> &args) {
        std::vector<std::string> all = {"--port", sim.devicePath()};
        all.insert(all.end(), args.begin(), args.end());
        return cli.Run(all);
    }
    ScratchDir dir;
    CliProcess cli{dir};
    SimProcess sim{{"--slave", "5", "--baud", "19200"}};
};

TEST_F(ScanTest, FoundAtItsOwnRateOnlyWithNotes) {
    // The baud register says 9600 (from the next start on), the subdivision 3 (not in the list).
    ASSERT_EQ(Run({"--baud", "19200", "--slave", "5", "raw", "write", "3003", "9600"}).exitCode, 0);
    ASSERT_EQ(Run({"--baud", "19200", "--slave", "5", "raw", "write", "3001", "3"}).exitCode, 0);
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string out;
    };
    const std::vector<Case> cases = {
        {{"scan", "--slave", "4-6", "--baud", "9600,19200,38400"},
         0,
         "BAUD     ADDRESS  SUBDIVISION  DRIVE BAUD NOTE\n"
         "19200    5        3            9600       baud register says 9600, answered at 19200; subdivision "
         "3 "
         "is not one of 1 2 4 8 16 32 64 128\n"},
        {{"scan", "--slave", "4-6", "--baud", "9600,38400"}, 1, ""},
    };
    for (const Case &c : cases) {
        const CliRun run = Run(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err.find('\r'), std::string::npos) << "no progress bar when standard error is a file";
    }
}

TEST_F(ScanTest, AnExceptionIsNoted) {
    sim.Command("exception=2");
    const CliRun run = Run({"scan", "--slave", "5", "--baud", "19200"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("19200    5        -            -          exception 02 (illegal data address)\n"),
              std::string::npos)
        << run.out;
}

TEST_F(ScanTest, InterruptPrintsWhatWasFoundAndExits130) {
    const pid_t pid = cli.Start({"--port", sim.devicePath(), "scan", "--baud", "19200", "--slave", "5-247"});
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(600)); // the drive at 5 comes first
    ::kill(pid, SIGINT);
    const CliRun run = cli.Finish(pid);
    EXPECT_EQ(run.exitCode, 130) << run.err;
    EXPECT_TRUE(std::regex_search(run.out, std::regex("^BAUD .*\n19200    5        16           19200\n\n"
                                                      "interrupted after \\d+ of 243 probes; found so far:\n"
                                                      "BAUD .*\n19200    5        16           19200\n$")))
        << run.out;
}

} // namespace
} // namespace vexlor::test

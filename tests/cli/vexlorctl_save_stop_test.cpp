// A save stopped by SIGINT or SIGTERM says which steps the drive confirmed, that nothing was stored in
// flash, and where the backup is; it exits 130 or 143, and the drive's flash file stays as it was.
#include "tests/support/cli_process.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>

namespace vexlor::test {
namespace {

struct StopCase {
    int signal;
    int exitCode;
    const char *name;
};

class SaveStopTest : public ::testing::TestWithParam<StopCase> {};

TEST_P(SaveStopTest, TheTraceNamesTheStepsAndTheBackup) {
    ScratchDir dir;
    CliProcess cli{dir};
    SimProcess sim({"--state", dir.File("flash.json")});
    const CliRun read = cli.Run({"--port", sim.devicePath(), "read", "--json"});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    std::ofstream(dir.File("form.json")) << read.out;

    const pid_t pid = cli.Start({"--port", sim.devicePath(), "save", dir.File("form.json")});
    ASSERT_GT(pid, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ReadWholeFile(cli.outPath()).find("[4/12]") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ::kill(pid, GetParam().signal);
    const CliRun run = cli.Finish(pid);
    EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.out << run.err;
    const std::string signal = GetParam().name;
    EXPECT_TRUE(std::regex_search(
        run.err,
        std::regex("error: interrupted by " + signal +
                   " during the save: steps 1 to [34] were written \\(device address, step subdivision, "
                   "work mode(, baud rate)?\\); nothing was stored in flash: the drive holds them until "
                   "it restarts; backup: .*/slave1-dev_pts_\\d+-\\d{8}T\\d{6}Z\\.json\n")))
        << run.err;
    EXPECT_EQ(run.out.find("[6/12]"), std::string::npos) << run.out;
    EXPECT_FALSE(std::filesystem::exists(dir.File("flash.json"))) << "no store command reached the drive";
}

// A signal that comes once the drive has confirmed the store in flash (the save then only waits out its
// last pause) cuts nothing short: the save is reported done, exit 0, with a note of the signal.
TEST_P(SaveStopTest, ASignalAfterTheStoreIsANote) {
    ScratchDir dir;
    CliProcess cli{dir};
    SimProcess sim({"--state", dir.File("flash.json")});
    const CliRun read = cli.Run({"--port", sim.devicePath(), "read", "--json"});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    std::ofstream(dir.File("form.json")) << read.out;

    const pid_t pid = cli.Start({"--port", sim.devicePath(), "save", dir.File("form.json")});
    ASSERT_GT(pid, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::filesystem::exists(dir.File("flash.json")) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ::kill(pid, GetParam().signal);
    const CliRun run = cli.Finish(pid);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("[12/12]"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, std::string("note: ") + GetParam().name +
                           " came after the drive confirmed the store in flash: the save is complete\n");
}

INSTANTIATE_TEST_SUITE_P(Signals, SaveStopTest,
                         ::testing::Values(StopCase{SIGINT, 130, "SIGINT"},
                                           StopCase{SIGTERM, 143, "SIGTERM"}),
                         [](const ::testing::TestParamInfo<StopCase> &p) {
                             return std::string(p.param.name);
                         });

} // namespace
} // namespace vexlor::test

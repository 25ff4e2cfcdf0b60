// The built vexlorctl against the drive simulator: read --json | save - round trip, refused values,
// motion with --trace, status polling and its interruption.
#include "tests/support/cli_process.h"
#include "tests/support/pty_pair.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

namespace vexlor {
namespace {

using test::CliRun;
using test::ReadWholeFile;

class VexlorctlTest : public ::testing::Test {
  protected:
    std::vector<std::string> Args(std::vector<std::string> command) const {
        std::vector<std::string> args{"--port", sim.devicePath(), "--slave", "1"};
        args.insert(args.end(), command.begin(), command.end());
        return args;
    }

    pid_t Start(const std::vector<std::string> &args) { return cli.Start(args); }
    CliRun Finish(pid_t pid) { return cli.Finish(pid); }

    CliRun Run(const std::vector<std::string> &command, const std::string &stdinPath = "/dev/null") {
        return cli.Run(Args(command), stdinPath);
    }

    long SimRequests() { return test::SimCounter(sim.Command("stats"), "requests"); }

    void WriteJson(const std::string &name, const nlohmann::json &value) {
        std::ofstream(dir.File(name)) << value.dump(2);
    }

    test::ScratchDir dir;
    test::SimProcess sim{{"--state", dir.File("flash.txt")}};
    test::CliProcess cli{dir};
};

TEST_F(VexlorctlTest, ReadJsonSavedBackAndEditedRoundTrips) {
    const CliRun read = Run({"read", "--json"});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    nlohmann::json form = nlohmann::json::parse(read.out);
    EXPECT_EQ(form["indexer"], "16");
    EXPECT_EQ(form["workMode"]["upSwitch"], "high");
    EXPECT_EQ(form["workMode"]["holdWhenStopped"], true);

    form["runRpm"] = 250;
    form["dropRatio"] = "59";
    form["workMode"]["reverseDirection"] = true;
    form["workMode"]["dwSwitch"] = "low";
    WriteJson("form.json", form);
    const CliRun save = Run({"save", "-"}, dir.File("form.json"));
    ASSERT_EQ(save.exitCode, 0) << save.err;
    EXPECT_NE(save.out.find("[1/12] device address\n"), std::string::npos) << save.out;
    EXPECT_NE(save.out.find("[12/12] store in flash\n"), std::string::npos) << save.out;
    EXPECT_NE(save.out.find("The parameter is written successfully. If you change the address or baud rate, "
                            "restart the device\n"),
              std::string::npos)
        << save.out;

    const CliRun again = Run({"read", "--json"});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    nlohmann::json readBack = nlohmann::json::parse(again.out);
    readBack.erase("readAt"); // the time of each read
    form.erase("readAt");
    readBack.erase("registers"); // the words of the new values (the edited file kept the old ones)
    form.erase("registers");
    form["runRpm"] = "250.0";
    form["dropCurrentLabel"] = "降电流:在0-300.0Rpm按扭矩曲线%59扭矩输出"; // 59 stays 59
    EXPECT_EQ(readBack, form);
}

TEST_F(VexlorctlTest, RefusedValueExitsWithItsMessageBeforeAnythingIsSent) {
    const CliRun read = Run({"read", "--json"});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    nlohmann::json form = nlohmann::json::parse(read.out);
    const long before = SimRequests();

    form["indexer"] = "3";
    WriteJson("bad.json", form);
    CliRun save = Run({"save", dir.File("bad.json")});
    EXPECT_EQ(save.exitCode, 2);
    EXPECT_NE(save.err.find("Indexer Must:1 2 4 8 16 32 64 128"), std::string::npos) << save.err;

    form["indexer"] = "16";
    form["driveBaud"] = "115200";
    WriteJson("bad.json", form);
    save = Run({"save", dir.File("bad.json")});
    EXPECT_EQ(save.exitCode, 2);
    EXPECT_NE(save.err.find("baud rate Must:2400 4800 9600 19200 38400"), std::string::npos) << save.err;

    form.erase("homeRpm");
    WriteJson("bad.json", form);
    save = Run({"save", dir.File("bad.json")});
    EXPECT_EQ(save.exitCode, 2);
    EXPECT_NE(save.err.find("missing field 'homeRpm'"), std::string::npos) << save.err;
    EXPECT_EQ(SimRequests(), before);
}

TEST_F(VexlorctlTest, MotionCommandWithTracePrintsTheEchoLines) {
    const CliRun run = Run({"--trace", "position", "1000"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("Send[Function Code16]: 01 10 07 d2 00 02 04 00 00 03 e8 59 a4\n"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("Function Code16[8]: 01 10 07 d2 00 02"), std::string::npos) << run.err;
    EXPECT_EQ(Run({"position", "ten"}).exitCode, 2);
}

TEST_F(VexlorctlTest, StatusPrintsTheFourLabelsAndFailsOnASilentDrive) {
    const CliRun run = Run({"status", "--count", "2"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string line = "Current Pos:0\tObject Pos:0\tState:Idle[000]\tObjectRpm：120.0\n";
    EXPECT_EQ(run.out, line + line);

    ASSERT_EQ(sim.Command("silent:count=1").rfind("ok", 0), 0u);
    const CliRun silent = Run({"status"});
    EXPECT_EQ(silent.exitCode, 1);
    EXPECT_NE(silent.err.find("status 1"), std::string::npos) << silent.err;
}

// A drive that does not answer the first block: one time-out instead of four, and what to check.
TEST_F(VexlorctlTest, ReadOfASilentDriveStopsAfterTheFirstBlockAndSaysWhatToCheck) {
    ASSERT_EQ(sim.Command("silent:count=1").rfind("ok", 0), 0u);
    const long before = SimRequests();
    const CliRun run = Run({"read"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "error: read of registers 3000-3003 failed: status 1 (no reply (fewer than 3 bytes "
                       "arrived)); nothing answered, so the other blocks were not read: check the address "
                       "(--slave 1), the baud rate (--baud 9600), the wiring, or find the drive with "
                       "`vexlorctl scan`\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(SimRequests(), before + 1);
}

TEST_F(VexlorctlTest, StatusWatchEndsCleanlyOnInterrupt) {
    const pid_t pid = Start(Args({"status", "--watch", "50"}));
    ASSERT_GT(pid, 0);
    const auto start = std::chrono::steady_clock::now();
    while (ReadWholeFile(cli.outPath()).find('\n') == std::string::npos && test::MillisSince(start) < 10000)
        std::this_thread::sleep_for(std::chrono::milliseconds(10)); // waiting for the first poll's line
    kill(pid, SIGINT);
    const CliRun run = Finish(pid);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.rfind("Current Pos:0\t", 0), 0u) << run.out;
}

} // namespace
} // namespace vexlor

// vexlorctl against a line of several simulated drives: a list save writes one parameter file to each
// drive, every drive keeps its own address and stores into its own flash file, and an address without
// a drive fails alone in the list's table. The drives of a list share the line: each gets the steps of
// a single save in their order, at least 100 ms apart, while the others are served in its pauses.

#include "tests/support/cli_process.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace vexlor::test {
namespace {

TEST(SimFleetCli, AListSaveGivesEveryDriveTheFileAndKeepsItsAddress) {
    ScratchDir dir;
    CliProcess cli(dir);
    SimProcess sim({"--slave", "1-3", "--state", dir.File("flash.txt")});
    const std::vector<std::string> line{"--port", sim.devicePath(), "--slave"};
    auto run = [&](const std::string &slaves, std::vector<std::string> command) {
        std::vector<std::string> args = line;
        args.push_back(slaves);
        args.insert(args.end(), command.begin(), command.end());
        return cli.Run(args);
    };
    const CliRun read = run("1", {"read", "--json"});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    nlohmann::json master = nlohmann::json::parse(read.out);
    master["staticCurrent"] = "42";
    master.erase("registers"); // the edited text is what the save writes
    std::ofstream(dir.File("master.json")) << master.dump(2);

    const CliRun save = run("1-3", {"save", dir.File("master.json")});
    EXPECT_EQ(save.exitCode, 0) << save.out << save.err;
    EXPECT_NE(save.out.find("1        ok      saved\n2        ok      saved\n3        ok      saved\n"),
              std::string::npos)
        << save.out;
    for (int slave = 1; slave <= 3; ++slave) {
        const std::string flash = ReadWholeFile(dir.File("flash-slave" + std::to_string(slave) + ".txt"));
        char address[32];
        std::snprintf(address, sizeof address, "\n3000 0x%04x\n", slave);
        EXPECT_NE(flash.find(address), std::string::npos) << "drive " << slave << " keeps its address\n"
                                                          << flash;
        EXPECT_NE(flash.find("\n3020 0x002a\n"), std::string::npos) << "drive " << slave << "\n" << flash;
    }

    const CliRun check = run("1-4", {"raw", "read", "3020", "1"});
    EXPECT_EQ(check.exitCode, 1) << "drive 4 is not on the line";
    EXPECT_NE(check.out.find("1        ok"), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("3        ok"), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("4        failed  read failed: status 1"), std::string::npos) << check.out;
    EXPECT_EQ(sim.Stop(), 0);
    EXPECT_NE(sim.stderrText().find(" ignored="), std::string::npos);
    EXPECT_GT(SimCounter(sim.stderrText(), "ignored"), 0) << sim.stderrText();
}

// A request the simulator's log shows: when it came (ms of the day), its address, function and first
// register, and the value of a function 06 write.
struct LoggedRequest {
    long ms;
    int address, function, first, value;
};

std::vector<LoggedRequest> WritesInLog(const std::string &log) {
    std::vector<LoggedRequest> out;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        int h = 0, m = 0, sec = 0, ms = 0;
        unsigned b[6] = {};
        if (std::sscanf(line.c_str(), "%*d-%*d-%*d %d:%d:%d.%d  rx  %x %x %x %x %x %x", &h, &m, &sec, &ms, &b[0],
                        &b[1], &b[2], &b[3], &b[4], &b[5]) != 10 ||
            (b[1] != 0x06 && b[1] != 0x10))
            continue;
        out.push_back({((h * 60L + m) * 60 + sec) * 1000 + ms, static_cast<int>(b[0]), static_cast<int>(b[1]),
                       static_cast<int>(b[2] << 8 | b[3]), static_cast<int>(b[4] << 8 | b[5])});
    }
    return out;
}

TEST(SimFleetCli, TheDrivesOfAListShareTheLineEachWithTheStepsOfASingleSave) {
    ScratchDir dir;
    CliProcess cli(dir);
    std::ofstream(dir.File("drive.json")) << FreshSimParameterFile();
    auto save = [&](const std::string &slaves, const std::string &log) {
        SimProcess sim({"--slave", "1-4", "--log", log});
        const CliRun run = cli.Run({"--port", sim.devicePath(), "--slave", slaves, "save", dir.File("drive.json"),
                                    "--no-backup"});
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        return run;
    };
    save("1", dir.File("one.log"));
    const std::vector<LoggedRequest> single = WritesInLog(ReadWholeFile(dir.File("one.log")));
    ASSERT_EQ(single.size(), 12u);
    const CliRun list = save("1-4", dir.File("list.log"));
    EXPECT_NE(list.out.find("1        ok      saved\n2        ok      saved\n3        ok      saved\n"
                            "4        ok      saved\n"),
              std::string::npos)
        << list.out;

    const std::vector<LoggedRequest> writes = WritesInLog(ReadWholeFile(dir.File("list.log")));
    std::map<int, std::vector<std::size_t>> stepsOf; // positions in the line's order, by address
    for (std::size_t i = 0; i < writes.size(); ++i)
        stepsOf[writes[i].address].push_back(i);
    ASSERT_EQ(stepsOf.size(), 4u);
    for (const auto &[address, steps] : stepsOf) {
        ASSERT_EQ(steps.size(), 12u) << "drive " << address;
        for (std::size_t n = 0; n < 12; ++n) {
            const LoggedRequest &w = writes[steps[n]];
            EXPECT_EQ(w.function, single[n].function) << "drive " << address << " step " << n + 1;
            EXPECT_EQ(w.first, single[n].first) << "drive " << address << " step " << n + 1;
            if (n > 0) {
                EXPECT_GE(w.ms - writes[steps[n - 1]].ms, 100) << "drive " << address << " step " << n + 1;
            }
        }
        EXPECT_EQ(writes[steps[0]].first, 3000);
        EXPECT_EQ(writes[steps[0]].value, address) << "each drive keeps its own address";
        EXPECT_GT(steps.back() - steps.front(), 11u) << "drive " << address << ": the others were served in its pauses";
    }
}

// Ctrl-C stops every drive of the list at a step boundary; the table says what reached each one.
TEST(SimFleetCli, AnInterruptStopsEveryDriveOfTheListAndSaysWhatEachWasWritten) {
    ScratchDir dir;
    CliProcess cli(dir);
    std::ofstream(dir.File("drive.json")) << FreshSimParameterFile();
    SimProcess sim({"--slave", "1-3"});
    const pid_t pid = cli.Start({"--port", sim.devicePath(), "--slave", "1-3", "save", dir.File("drive.json"),
                                 "--no-backup"});
    ASSERT_GT(pid, 0);
    // Under way on every drive: the first steps of all three have arrived.
    for (int i = 0; i < 500 && SimCounter(sim.Command("stats"), "requests") < 9; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::kill(pid, SIGINT);
    const CliRun run = cli.Finish(pid);
    EXPECT_EQ(run.exitCode, 130) << run.out << run.err;
    for (const char *slave : {"1", "2", "3"})
        EXPECT_NE(run.out.find(std::string("\n") + slave +
                               "        failed  interrupted by SIGINT during the save: steps 1 to "),
                  std::string::npos)
            << run.out;
    EXPECT_NE(run.out.find("3 of 3 drives failed"), std::string::npos) << run.out;
}

} // namespace
} // namespace vexlor::test

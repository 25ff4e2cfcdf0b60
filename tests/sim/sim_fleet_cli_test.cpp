// vexlorctl against a line of several simulated drives: a list save writes one parameter file to each
// drive, every drive keeps its own address and stores into its own flash file, and an address without
// a drive fails alone in the list's table.

#include "tests/support/cli_process.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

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

} // namespace
} // namespace vexlor::test

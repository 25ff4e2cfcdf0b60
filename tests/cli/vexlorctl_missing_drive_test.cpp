// A drive of a list that does not answer costs one time-out: its backup read ends at the first block
// that nothing answers, and no save is attempted on it; the other drives are saved.
#include "tests/support/cli_process.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_process.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

namespace vexlor {
namespace {

using test::CliRun;

// The requests of the traffic log that went to slave.
int RequestsTo(const std::string &log, int slave) {
    std::istringstream lines(log);
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        count += std::regex_search(line, std::regex(" > .*\\| slave " + std::to_string(slave) + ", "));
    return count;
}

TEST(MissingDrive, ListSaveTriesTheSilentDriveOnceAndSavesTheOthers) {
    test::ScratchDir dir;
    test::SimProcess sim{{"--slave", "1-3"}};
    test::CliProcess cli{dir};
    const CliRun read = cli.Run({"--port", sim.devicePath(), "read", "--json"});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    std::ofstream(dir.File("drive.json")) << read.out;

    const CliRun save = cli.Run(
        {"--port", sim.devicePath(), "--slave", "1-4", "--log", dir.File("traffic.log"), "save", dir.File("drive.json")});
    EXPECT_EQ(save.exitCode, 1);
    EXPECT_TRUE(std::regex_search(save.out, std::regex(R"(\n3 +ok +saved\n)"))) << save.out;
    EXPECT_TRUE(std::regex_search(save.out, std::regex(R"(\n4 +failed +read of registers 3000-3003 failed: status 1 )")))
        << save.out;
    EXPECT_NE(save.out.find("1 of 4 drives failed\n"), std::string::npos) << save.out;
    const std::string log = test::ReadWholeFile(dir.File("traffic.log"));
    EXPECT_EQ(RequestsTo(log, 4), 1) << "one read of the backup, no further block, no save step\n" << log;
    EXPECT_EQ(RequestsTo(log, 3), 4 + 12) << "the backup's four blocks and the twelve steps";
}

TEST(MissingDrive, ReadOfASilentDriveInAListSendsOneRequest) {
    test::ScratchDir dir;
    test::SimProcess sim{{"--slave", "2"}};
    test::CliProcess cli{dir};
    const CliRun run =
        cli.Run({"--port", sim.devicePath(), "--slave", "1-2", "--log", dir.File("traffic.log"), "read"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(std::regex_search(run.out, std::regex(R"(\n2 +ok +)"))) << run.out;
    EXPECT_EQ(RequestsTo(test::ReadWholeFile(dir.File("traffic.log")), 1), 1);
}

} // namespace
} // namespace vexlor

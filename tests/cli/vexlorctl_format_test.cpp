// --format json|csv: the data of each command in a machine format on standard output, the same key
// names in both, numbers as numbers; talk stays on standard error whatever else is asked for.
#include "tests/support/cli_process.h"
#include "tests/support/pty_pair.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vexlor::test {
namespace {

using nlohmann::json;

constexpr const char *kSim = "@SIM";   // the simulator's line
constexpr const char *kFile = "@FILE"; // the simulator's parameter file with one field changed

struct FormatCase {
    const char *name;
    std::vector<std::string> args;
    int exitCode;
};

std::vector<std::string> CsvHeader(const std::string &csv) {
    std::vector<std::string> columns;
    std::istringstream line(csv.substr(0, csv.find('\n')));
    for (std::string column; std::getline(line, column, ',');)
        columns.push_back(column);
    return columns;
}

std::vector<std::string> Keys(const nlohmann::ordered_json &object) {
    std::vector<std::string> keys;
    for (const auto &item : object.items())
        keys.push_back(item.key());
    return keys;
}

class FormatTest : public ::testing::TestWithParam<FormatCase> {
  protected:
    static void SetUpTestSuite() { sim_ = new SimProcess(); }
    static void TearDownTestSuite() {
        delete sim_;
        sim_ = nullptr;
    }

    void SetUp() override {
        std::filesystem::create_directories(dir.File("ports"));
        std::filesystem::create_directories(dir.File("dev"));
        std::filesystem::create_symlink(sim_->devicePath(), dir.File("ports/COM4"));
        cli.SetEnv("VEXLOR_PORTS_DIR", dir.File("ports"));
        cli.SetEnv("VEXLOR_DEV_DIR", dir.File("dev"));
        const CliRun read = cli.Run({"-p", sim_->devicePath(), "read", "--json"});
        ASSERT_EQ(read.exitCode, 0) << read.err;
        json other = json::parse(read.out);
        other["runRpm"] = "130.0"; // one field that differs from the drive
        std::ofstream(dir.File("drive.json")) << other.dump(2);
    }

    CliRun Run(const std::string &format) {
        std::vector<std::string> args =
            WithPlaceholders(GetParam().args, {{kSim, sim_->devicePath()}, {kFile, dir.File("drive.json")}});
        args.insert(args.begin(), {"--trace", "--format", format});
        return cli.Run(args);
    }

    static SimProcess *sim_;
    ScratchDir dir;
    CliProcess cli{dir};
};

SimProcess *FormatTest::sim_ = nullptr;

// JSON is one array of row objects, CSV a header with the same keys, then the rows, whatever the trace
// prints beside them.
TEST_P(FormatTest, JsonRowsAndCsvHeaderHaveTheSameKeys) {
    const CliRun asJson = Run("json");
    EXPECT_EQ(asJson.exitCode, GetParam().exitCode) << asJson.err;
    const auto rows = nlohmann::ordered_json::parse(asJson.out, nullptr, false);
    ASSERT_TRUE(rows.is_array()) << asJson.out;
    ASSERT_FALSE(rows.empty()) << asJson.out;
    const CliRun asCsv = Run("csv");
    EXPECT_EQ(asCsv.exitCode, GetParam().exitCode) << asCsv.err;
    EXPECT_EQ(CsvHeader(asCsv.out), Keys(rows[0])) << asCsv.out;
    const std::size_t lines = static_cast<std::size_t>(std::count(asCsv.out.begin(), asCsv.out.end(), '\n'));
    EXPECT_EQ(lines, rows.size() + 1) << asCsv.out;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, FormatTest,
    ::testing::Values(FormatCase{"RawRead", {"-p", kSim, "raw", "read", "3000", "4"}, 0},
                      FormatCase{
                          "RawReadRepeated", {"-p", kSim, "--repeat", "3", "raw", "read", "3000", "4"}, 0},
                      FormatCase{"Compare", {"-p", kSim, "-s", "1", "compare", kFile}, 1},
                      FormatCase{"Scan", {"-p", kSim, "scan", "--baud", "9600", "--slave", "1-2"}, 0},
                      FormatCase{"Ports", {"ports"}, 0},
                      FormatCase{"TableOfAList", {"-p", kSim, "-s", "1,2", "home"}, 1},
                      FormatCase{"Converter", {"hex2float", "3f 9d f3 b6"}, 0}),
    [](const ::testing::TestParamInfo<FormatCase> &p) { return std::string(p.param.name); });

class MachineDataTest : public ::testing::Test {
  protected:
    SimProcess sim;
    ScratchDir dir;
    CliProcess cli{dir};
};

// Numbers are JSON numbers; the parameter file keeps its texts.
TEST_F(MachineDataTest, NumbersAreNumbersAndTheParameterFileKeepsItsTexts) {
    const json values =
        json::parse(cli.Run({"-p", sim.devicePath(), "raw", "read", "3000", "4", "--format", "json"}).out);
    EXPECT_EQ(values, json::parse(R"([{"register":3000,"value":1},{"register":3001,"value":16},)"
                                  R"({"register":3002,"value":0},{"register":3003,"value":9600}])"));
    const CliRun read = cli.Run({"--trace", "-p", sim.devicePath(), "read", "--format", "json"});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    EXPECT_EQ(json::parse(read.out).at("indexer"), "16");
    const CliRun csv = cli.Run({"-p", sim.devicePath(), "read", "--format", "csv"});
    EXPECT_NE(csv.out.find("indexer"), std::string::npos) << csv.out;
    EXPECT_NE(csv.out.find("workMode.upSwitch"), std::string::npos) << csv.out;
    const json status = json::parse(cli.Run({"-p", sim.devicePath(), "status", "--format", "json"}).out);
    EXPECT_TRUE(status.at("currentPos").is_number()) << status;
}

// A machine format holds one drive's data: a list of drives is refused before anything is sent.
TEST_F(MachineDataTest, AListOfDrivesIsRefusedForData) {
    for (const std::vector<std::string> &command :
         {std::vector<std::string>{"read"}, {"status"}, {"raw", "read", "3000", "4"}}) {
        std::vector<std::string> args{"-p", sim.devicePath(), "-s", "1-2", "--format", "csv"};
        args.insert(args.end(), command.begin(), command.end());
        const CliRun run = cli.Run(args);
        EXPECT_EQ(run.exitCode, 2) << command[0];
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("prints the data of one drive"), std::string::npos) << run.err;
    }
}

// The progress of a save is talk: on standard error while standard output carries the table.
TEST_F(MachineDataTest, SaveProgressGoesToStandardErrorBesideTheTable) {
    const CliRun read = cli.Run({"-p", sim.devicePath(), "read", "--json"});
    std::ofstream(dir.File("drive.json")) << read.out;
    const CliRun save = cli.Run({"-p", sim.devicePath(), "--format", "json", "save", dir.File("drive.json")});
    ASSERT_EQ(save.exitCode, 0) << save.err;
    EXPECT_EQ(save.out, "");
    EXPECT_NE(save.err.find("[12/12] store in flash"), std::string::npos) << save.err;
}

} // namespace
} // namespace vexlor::test

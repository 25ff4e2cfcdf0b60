// vexlorctl builds the parser of the command it is given only (and answers --version before any): the
// command is found wherever the program's options stand, an option's value that reads like a command
// stays a value, and help and mistyped words still see every command.
#include "tests/support/cli_process.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_process.h"

#include <gtest/gtest.h>

namespace vexlor {
namespace {

using test::CliRun;

class StartupTest : public ::testing::Test {
  protected:
    test::ScratchDir dir;
    test::SimProcess sim;
    test::CliProcess cli{dir};
};

TEST_F(StartupTest, TheCommandIsFoundAmongOptionsAndTheirValues) {
    const std::string port = sim.devicePath();
    const std::vector<std::vector<std::string>> lines{
        {"--trace", "-q", "--port", port, "raw", "read", "3001", "1"}, // flags before the command
        {"--log", "save", "--port", port, "raw", "read", "3001", "1"}, // a value named like a command
        {"--log=read", "-s1", "-p", port, "raw", "read", "3001", "1"},
        {"raw", "--port", port, "read", "3001", "1"}, // a global option between two command words
        {"raw", "read", "3001", "1", "--port", port},
    };
    for (const std::vector<std::string> &line : lines) {
        const CliRun run = cli.Run(line);
        EXPECT_EQ(run.exitCode, 0) << line[0] << " " << line[1] << ": " << run.err;
        EXPECT_EQ(run.out, "3001 = 16 (0x0010)\n") << line[0] << " " << line[1];
    }
}

TEST_F(StartupTest, HelpAndMistypedWordsSeeEveryCommand) {
    const CliRun help = cli.Run({"help", "raw", "read"});
    EXPECT_EQ(help.exitCode, 0) << help.err;
    EXPECT_NE(help.out.find("Global options:"), std::string::npos) << help.out;
    EXPECT_NE(cli.Run({"--help"}).out.find("readdress"), std::string::npos);
    const CliRun typo = cli.Run({"--port", sim.devicePath(), "reed"});
    EXPECT_EQ(typo.exitCode, 2);
    EXPECT_NE(typo.err.find("'read'"), std::string::npos) << typo.err;
    const CliRun option = cli.Run({"--port", sim.devicePath(), "read", "--jsn"});
    EXPECT_EQ(option.exitCode, 2);
    EXPECT_NE(option.err.find("--json"), std::string::npos) << option.err;
}

TEST_F(StartupTest, VersionIsAnsweredAndAFullOutputFails) {
    const CliRun longName = cli.Run({"--version"});
    EXPECT_EQ(longName.exitCode, 0);
    EXPECT_EQ(longName.out.rfind("vexlorctl ", 0), 0u) << longName.out;
    EXPECT_EQ(cli.Run({"-V"}).out, longName.out);
    cli.SetStdoutPath("/dev/full");
    const CliRun full = cli.Run({"--version"});
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_NE(full.err.find("could not be written"), std::string::npos) << full.err;
}

} // namespace
} // namespace vexlor

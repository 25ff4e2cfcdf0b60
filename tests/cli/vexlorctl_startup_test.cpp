// vexlorctl builds the parser of the command it is given only (and answers --version before any): the
// command is found wherever the program's options stand, an option's value that reads like a command
// stays a value, and help and mistyped words still see every command. A command gets the global options
// only when an option word follows its name; its help and its refusals read as if it always had them.
#include "tests/support/cli_process.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_process.h"

#include <gtest/gtest.h>

#include <ostream>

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
        {"raw", "--log", "write16", "-p", port, "read", "3001", "1"}, // a value named like another request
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

TEST_F(StartupTest, ACommandsHelpListsTheGlobalOptionsAsTheHelpCommandDoes) {
    const std::vector<std::vector<std::string>> commands{{"raw", "read"}, {"raw"}, {"read"}, {"scan"}, {"save"}};
    for (const std::vector<std::string> &command : commands) {
        std::vector<std::string> helpFlag = command, helpCommand{"help"};
        helpFlag.push_back("--help");
        helpCommand.insert(helpCommand.end(), command.begin(), command.end());
        const CliRun flag = cli.Run(helpFlag);
        EXPECT_EQ(flag.exitCode, 0) << command[0] << ": " << flag.err;
        EXPECT_NE(flag.out.find("Global options:"), std::string::npos) << command[0];
        EXPECT_EQ(flag.out, cli.Run(helpCommand).out) << command[0];
    }
}

// A mistyped global option or request is named where it stands, with the nearest name, and nothing is
// sent.
struct MistypedCase {
    std::vector<std::string> args; // "PORT" stands for the simulator's device
    std::string err;
    friend void PrintTo(const MistypedCase &c, std::ostream *os) {
        for (const std::string &arg : c.args)
            *os << arg << ' ';
    }
};

class MistypedWordTest : public StartupTest, public ::testing::WithParamInterface<MistypedCase> {};

TEST_P(MistypedWordTest, IsNamedWithTheNearestName) {
    std::vector<std::string> args = GetParam().args;
    for (std::string &arg : args)
        if (arg == "PORT")
            arg = sim.devicePath();
    const CliRun run = cli.Run(args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, GetParam().err + "\nRun 'vexlorctl help' for the commands and options.\n");
}

INSTANTIATE_TEST_SUITE_P(
    WhereItStands, MistypedWordTest,
    ::testing::Values(
        MistypedCase{{"raw", "read", "3001", "1", "--prot", "PORT"},
                     "vexlorctl raw read: unknown option '--prot'; did you mean '--port'?"},
        MistypedCase{{"raw", "--prot", "PORT", "read", "3001", "1"},
                     "vexlorctl raw: unknown option '--prot'; did you mean '--port'?"},
        MistypedCase{{"--prot", "PORT", "raw", "read", "3001", "1"},
                     "vexlorctl: unknown option '--prot'; did you mean '--port'?"},
        MistypedCase{{"-p", "PORT", "raw", "read", "3001", "1", "--trce"},
                     "vexlorctl raw read: unknown option '--trce'; did you mean '--trace'?"},
        MistypedCase{{"-p", "PORT", "scan", "--broadcast"}, "vexlorctl scan: unknown option '--broadcast'"},
        MistypedCase{{"-p", "PORT", "raw", "raed", "3001", "1"},
                     "vexlorctl raw: unknown command 'raed'; did you mean 'read'?"}));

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

// What a technician types and reads: unknown words named with the nearest known one, help and version,
// the short options, the line's defaults from the environment, and the data on standard output kept
// apart from the talk (echo lines, the traffic log) on standard error.
#include "tests/support/cli_process.h"
#include "tests/support/frames.h"
#include "tests/support/pty_pair.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace vexlor::test {
namespace {

// The cases are written down before any pseudo-terminal exists, so they carry this mark and each
// test swaps in the real path: WithPlaceholders does it for arguments, and the loop over env in
// EnvironmentTest for variables.
constexpr const char *kLine = "@LINE"; // the pseudo-terminal's path in a case's arguments or environment

// A read of four registers from 3000 (0x0BB8). The checksum is written out here, so this frame
// does not lean on WithCrc as the others do.
const Bytes kRead3000 = {0x01, 0x03, 0x0b, 0xb8, 0x00, 0x04, 0xc6, 0x08};
const Bytes kRead3000At2 = WithCrc({0x02, 0x03, 0x0b, 0xb8, 0x00, 0x04});
// The eight data bytes are the words 1, 16, 0 and 9600 (0x2580) for registers 3000 to 3003. The
// first word differs between the two replies, so the printed "3000 = 1" or "3000 = 2" tells which
// slave answered.
const Bytes kReply3000 = WithCrc({0x01, 0x03, 0x08, 0x00, 0x01, 0x00, 0x10, 0x00, 0x00, 0x25, 0x80});
const Bytes kReply3000At2 = WithCrc({0x02, 0x03, 0x08, 0x00, 0x02, 0x00, 0x10, 0x00, 0x00, 0x25, 0x80});

// --- unknown words ---------------------------------------------------------------------------------

struct WordCase {
    // Becomes part of the test's name, so it must be unique in its suite and made of letters and
    // digits.
    const char *name;
    std::vector<std::string> args;
    // Leave out the closing help line: the test appends kSeeHelp to this text before comparing.
    std::string err; // standard error, whole
};

// Most cases get a real line to open, so a mistyped command that was run after all would have
// somewhere to send its request.
class UnknownWordTest : public ::testing::TestWithParam<WordCase> {
  protected:
    ScratchDir dir;
    CliProcess cli{dir};
    PtyPair line;
};

const std::string kSeeHelp = "Run 'vexlorctl help' for the commands and options.\n";

TEST_P(UnknownWordTest, NamesEachWithTheNearestKnownOneAndSendsNothing) {
    const CliRun run = cli.Run(WithPlaceholders(GetParam().args, {{kLine, line.slavePath()}}));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, GetParam().err + kSeeHelp);
    // Checked once the process has ended, so a request sent at any time during the run counts.
    EXPECT_TRUE(line.Receive(64, 20, 100).empty());
}

// Each case pins one rule of the message. "--fromat=csv" is named without its value, and the path
// behind the unknown "--prot" is not reported as a command of its own. "frobnicate" gets no
// suggestion because nothing is close enough.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnknownWordTest,
    ::testing::Values(
        WordCase{
            "Command", {"-p", kLine, "raed"}, "vexlorctl: unknown command 'raed'; did you mean 'read'?\n"},
        WordCase{"OptionOfACommand",
                 {"-p", kLine, "read", "--jsno"},
                 "vexlorctl read: unknown option '--jsno'; did you mean '--json'?\n"},
        WordCase{"OptionWithAValue",
                 {"-p", kLine, "status", "--fromat=csv"},
                 "vexlorctl status: unknown option '--fromat'; did you mean '--format'?\n"},
        WordCase{"InTheOrderTyped",
                 {"--prot", kLine, "sttaus"},
                 "vexlorctl: unknown option '--prot'; did you mean '--port'?\n"
                 "vexlorctl: unknown command 'sttaus'; did you mean 'status'?\n"},
        WordCase{"CommandUnderACommand",
                 {"-p", kLine, "raw", "wirte", "3000", "1"},
                 "vexlorctl raw: unknown command 'wirte'; did you mean 'write'?\n"},
        WordCase{"NothingNear", {"-p", kLine, "frobnicate"}, "vexlorctl: unknown command 'frobnicate'\n"},
        WordCase{"ShortOption", {"-x", "read"}, "vexlorctl: unknown option '-x'\n"},
        WordCase{"OptionBeforeItsCommand",
                 {"-p", kLine, "--json", "read"},
                 "vexlorctl: unknown option '--json'; it is an option of 'vexlorctl read': give it after "
                 "the command\n"},
        WordCase{"HelpOfAnUnknownCommand",
                 {"help", "sacn"},
                 "vexlorctl: unknown command 'sacn'; did you mean 'scan'?\n"}),
    [](const ::testing::TestParamInfo<WordCase> &p) { return std::string(p.param.name); });

// A value is never taken for a word: a negative position, a port text after -p, "-" for standard input.
TEST(KnownWordsTest, ValuesThatLookLikeWordsAreValues) {
    ScratchDir dir;
    CliProcess cli{dir};
    // COM0 is refused as a port, so the run ends without a line. That the complaint is about the
    // port shows that "-5" was taken as the position and not as an unknown option.
    const CliRun negative = cli.Run({"-p", "COM0", "position", "-5"});
    EXPECT_EQ(negative.exitCode, 2);
    EXPECT_NE(negative.err.find("--port: 'COM0' is not a port"), std::string::npos) << negative.err;
    // The same trick for a value glued to its option and for two short flags in one word.
    const CliRun glued = cli.Run({"-pCOM0", "-qv", "read"});
    EXPECT_NE(glued.err.find("--port: 'COM0' is not a port"), std::string::npos) << glued.err;
}

// --- help and version ------------------------------------------------------------------------------

TEST(HelpTest, HelpCommandPrintsWhatTheCommandsHelpPrints) {
    ScratchDir dir;
    CliProcess cli{dir};
    const CliRun help = cli.Run({"help", "raw", "read"});
    const CliRun flag = cli.Run({"raw", "read", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    // Comparing the two outputs with each other keeps this test valid when the help text changes;
    // only the usage line below is pinned.
    EXPECT_EQ(help.out, flag.out);
    EXPECT_NE(help.out.find("Usage: vexlorctl raw read [OPTIONS] REG COUNT"), std::string::npos) << help.out;
    EXPECT_EQ(cli.Run({"help"}).out, cli.Run({"--help"}).out);
}

TEST(HelpTest, ShortVersionFlag) {
    ScratchDir dir;
    CliProcess cli{dir};
    const CliRun run = cli.Run({"-V"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, cli.Run({"--version"}).out);
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(run.out.rfind("vexlorctl ", 0), 0u) << run.out;
}

TEST(HelpTest, ARefusedCommandLineNamesTheCommandAndItsHelp) {
    ScratchDir dir;
    CliProcess cli{dir};
    // There is no --port here either, and standard error is compared whole, so the missing COUNT
    // has to be the only complaint.
    const CliRun run = cli.Run({"raw", "read", "3000"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "vexlorctl raw read: COUNT is required\nRun 'vexlorctl help raw read' for the options.\n");
    const CliRun none = cli.Run({"-p", "COM0", "read"});
    EXPECT_NE(none.err.find("vexlorctl read: --port: 'COM0' is not a port"), std::string::npos) << none.err;
}

TEST(HelpTest, AMistypedFormatIsNamedWithTheNearestOne) {
    ScratchDir dir;
    CliProcess cli{dir};
    const CliRun run = cli.Run({"read", "--format", "jsno"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("--format: 'jsno' is not a format: give text, json or csv; did you mean 'json'?"),
              std::string::npos)
        << run.err;
}

TEST(HelpTest, NoCommandIsUsage) {
    ScratchDir dir;
    CliProcess cli{dir};
    const CliRun run = cli.Run({});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("vexlorctl: no command given"), std::string::npos) << run.err;
}

// The longest line that could have been broken: a single word longer than the room stays whole.
std::size_t LongestLine(const std::string &text) {
    std::istringstream in(text);
    std::size_t longest = 0;
    for (std::string line; std::getline(in, line);) {
        const std::size_t start = line.find_first_not_of(' ');
        if (start != std::string::npos && line.find(' ', start) != std::string::npos)
            longest = std::max(longest, line.size());
    }
    return longest;
}

// text with every run of blanks and line breaks as one blank.
std::string Unwrapped(const std::string &text) {
    std::istringstream in(text);
    std::string out;
    for (std::string word; in >> word;)
        out += (out.empty() ? "" : " ") + word;
    return out;
}

// Wrapped to COLUMNS, and to 80 when standard output is no terminal; the examples and the exit codes
// are part of it, and save says where its backups go.
TEST(HelpTest, WrappedToTheWidthWithExamplesAndExitCodes) {
    ScratchDir dir;
    CliProcess cli{dir};
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"--help"}, {"save", "--help"}, {"status", "--help"}, {"scan", "--help"}}) {
        EXPECT_LE(LongestLine(cli.Run(args).out), 80u) << args[0];
        // The setting stays with cli for its later runs, so the first check of each pass must come
        // before it.
        cli.SetEnv("COLUMNS", "50");
        EXPECT_LE(LongestLine(cli.Run(args).out), 50u) << args[0];
        // Emptied again so that the next pass, and the texts searched below, are wrapped to 80. At
        // 50 a long phrase could be split and not be found.
        cli.SetEnv("COLUMNS", "");
    }
    const std::string top = cli.Run({"--help"}).out;
    EXPECT_NE(top.find("Examples:\n  vexlorctl -p COM3 scan\n"), std::string::npos) << top;
    // The leading line break is part of the search, so each code has to start a line of its own.
    for (const char *code :
         {"\n  0  success", "\n  1  the drive failed", "\n  2  bad usage", "\n  130, 143  "})
        EXPECT_NE(top.find(code), std::string::npos) << code;
    const std::string save = cli.Run({"help", "save"}).out;
    EXPECT_NE(save.find("$XDG_STATE_HOME/vexlortool/backups/"), std::string::npos) << save;
    EXPECT_NE(save.find("~/.local/state/vexlortool/backups/"), std::string::npos) << save;
}

// --- defaults from the environment ------------------------------------------------------------------

struct EnvCase {
    const char *name;
    std::map<std::string, std::string> env;
    std::vector<std::string> args;
    int exitCode;
    // Searched in both streams joined together, so a case does not say which stream carried the
    // text.
    std::string printed; // in standard output or standard error
    // All requests expected on the line, in order. Empty means the command must fail before it
    // sends anything.
    std::vector<Bytes> frames;
};

class EnvironmentTest : public ::testing::TestWithParam<EnvCase> {
  protected:
    ScratchDir dir;
    CliProcess cli{dir};
    PtyPair line;
};

TEST_P(EnvironmentTest, StandsForTheOptionThatIsNotGiven) {
    const EnvCase &c = GetParam();
    // Only a value that is the mark as a whole is replaced, not a mark inside a longer text.
    for (const auto &[name, value] : c.env)
        cli.SetEnv(name, value == kLine ? line.slavePath() : value);
    // One reply is prepared for each expected request, from the slave that request addresses. A
    // frame other than kRead3000At2 gets slave 1's reply, so a case for a third address needs its
    // own reply here.
    std::vector<ScriptedReply> replies;
    for (const Bytes &frame : c.frames)
        replies.push_back(ScriptedReply{frame == kRead3000At2 ? kReply3000At2 : kReply3000});
    // Has to come before Run, which returns only when the process has ended; by then it is too
    // late to answer.
    line.AnswerRequests(replies);
    const CliRun run = cli.Run(WithPlaceholders(c.args, {{kLine, line.slavePath()}}));
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
    EXPECT_NE((run.out + run.err).find(c.printed), std::string::npos) << run.out << run.err;
    // With no request expected there is nothing to wait for, so the test checks that the line
    // stayed silent.
    if (c.frames.empty())
        EXPECT_TRUE(line.Receive(64, 20, 100).empty());
    else
        EXPECT_EQ(line.WaitRequests(), c.frames);
}

// In TheCommandLineWins the port and baud variables hold values that would be refused, which shows
// that an overridden variable is not even checked. "0x2580" is 9600 in hexadecimal and is still
// refused, as the rate must be a plain whole number. The verbose case has one setting from each
// source: the port from a variable, the rate from an option and the slave from the default.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnvironmentTest,
    ::testing::Values(
        EnvCase{"PortFromTheEnvironment",
                {{"VEXLOR_PORT", kLine}},
                {"raw", "read", "3000", "4"},
                0,
                "3003 = 9600",
                {kRead3000}},
        EnvCase{"SlaveFromTheEnvironment",
                {{"VEXLOR_PORT", kLine}, {"VEXLOR_SLAVE", "2"}},
                {"raw", "read", "3000", "4"},
                0,
                "3000 = 2",
                {kRead3000At2}},
        EnvCase{"TheCommandLineWins",
                {{"VEXLOR_PORT", "/dev/null/nothing"}, {"VEXLOR_SLAVE", "2"}, {"VEXLOR_BAUD", "fast"}},
                {"-p", kLine, "-s", "1", "-b", "9600", "raw", "read", "3000", "4"},
                0,
                "3000 = 1",
                {kRead3000}},
        EnvCase{"BadPortNamesTheVariable",
                {{"VEXLOR_PORT", "COM0"}},
                {"raw", "read", "3000", "4"},
                2,
                "VEXLOR_PORT: 'COM0' is not a port: give COM1 to COM30",
                {}},
        EnvCase{"BadBaudNamesTheVariable",
                {{"VEXLOR_PORT", kLine}, {"VEXLOR_BAUD", "0x2580"}},
                {"raw", "read", "3000", "4"},
                2,
                "VEXLOR_BAUD: must be a whole number from 50 to 4000000, not '0x2580'",
                {}},
        EnvCase{"BadSlaveNamesTheVariable",
                {{"VEXLOR_PORT", kLine}, {"VEXLOR_SLAVE", "300"}},
                {"raw", "read", "3000", "4"},
                2,
                "error: VEXLOR_SLAVE: ",
                {}},
        EnvCase{"VerboseSaysWhereEachCameFrom",
                {{"VEXLOR_PORT", kLine}},
                {"-v", "-b", "9600", "raw", "read", "3000", "4"},
                0,
                "(VEXLOR_PORT) at 9600 bit/s (--baud), slave 1 (default)",
                {kRead3000}}),
    [](const ::testing::TestParamInfo<EnvCase> &p) { return std::string(p.param.name); });

TEST(EnvironmentHelpTest, HelpShowsTheVariablesAndTheirValues) {
    ScratchDir dir;
    CliProcess cli{dir};
    // Only the rate is set, so one help text shows both wordings: "now" with the value for this
    // variable, "when set" for the other two.
    cli.SetEnv("VEXLOR_BAUD", "19200");
    // The help is wrapped, so a phrase may run over a line break; Unwrapped joins it before the
    // search.
    const std::string help = Unwrapped(cli.Run({"help", "read"}).out);
    EXPECT_NE(help.find("$VEXLOR_PORT when set"), std::string::npos) << help;
    EXPECT_NE(help.find("$VEXLOR_BAUD, now '19200'"), std::string::npos) << help;
    EXPECT_NE(help.find("$VEXLOR_SLAVE when set"), std::string::npos) << help;
}

// --- data on standard output, talk on standard error ------------------------------------------------

class DataAndTalkTest : public ::testing::Test {
  protected:
    ScratchDir dir;
    CliProcess cli{dir};
};

// `--trace read --json > drive.json` leaves a parameter file that save takes.
TEST_F(DataAndTalkTest, TracedJsonReadIsJsonOnStandardOutput) {
    SimProcess sim;
    // Both kinds of talk are switched on at once, and "--log -" sends the log to a standard
    // stream, where it could mix with the data.
    const CliRun run = cli.Run({"--trace", "--log", "-", "-p", sim.devicePath(), "read", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // With false as the last argument, a parse error gives a discarded value instead of an
    // exception, so the check below can print the output. A single line of talk among the data
    // would make the parse fail.
    const nlohmann::json file = nlohmann::json::parse(run.out, nullptr, false);
    EXPECT_FALSE(file.is_discarded()) << run.out;
    // Both lines show the first request of the read, the same bytes as kRead3000. Finding them
    // here proves that the talk was moved and not just dropped.
    EXPECT_NE(run.err.find("发送功能码[03]: 01 03 0b b8 00 04 c6 08"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("> 01 03 0b b8 00 04 c6 08 | slave 1, 03 read"), std::string::npos) << run.err;
}

// -q leaves the data and the errors: no progress, no path of the backup.
TEST_F(DataAndTalkTest, QuietSaveKeepsOnlyTheResult) {
    SimProcess sim;
    // The drive's own values go back to it, so the save has a valid file and nothing to refuse.
    const CliRun read = cli.Run({"-p", sim.devicePath(), "read", "--json"});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    std::ofstream(dir.File("drive.json")) << read.out;
    const CliRun save = cli.Run({"-q", "-p", sim.devicePath(), "save", dir.File("drive.json")});
    ASSERT_EQ(save.exitCode, 0) << save.err;
    EXPECT_EQ(save.out.find("[1/12]"), std::string::npos) << save.out;
    EXPECT_EQ(save.out.find("backup:"), std::string::npos) << save.out;
    // An empty standard error rules out that the progress or the backup path only changed streams.
    EXPECT_EQ(save.err, "");
}

} // namespace
} // namespace vexlor::test

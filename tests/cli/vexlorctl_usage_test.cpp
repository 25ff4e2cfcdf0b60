// vexlorctl's command line: where the global options may stand, which numbers it takes, and that a
// refused command line sends nothing. Each case: the arguments, the exit code, a line it prints and the
// frames the far end of the line saw.
#include "tests/support/cli_process.h"
#include "tests/support/frames.h"
#include "tests/support/pty_pair.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace vexlor::test {
namespace {

// Runs vexlorctl as a child process on a pseudo-terminal and checks its exit code, its messages
// and the request frames that reach the other end. The table cases share one path: the placeholder
// becomes the real device path, one good reply is queued per expected frame, the program runs to
// its end, and output and frames are compared. The help test needs no line at all. The repeat test
// starts the program without waiting for it, because the line has to go away while requests are
// still being sent.
constexpr const char *kLine = "@LINE"; // stands for the pseudo-terminal's path in a case's arguments

// A row of the table. An empty frames list marks a command line that must be refused before
// anything is sent; in this table those rows expect exit code 2 and the others 0.
struct UsageCase {
    const char *name;
    std::vector<std::string> args;
    int exitCode;
    std::string printed;       // a text of standard output or standard error
    std::vector<Bytes> frames; // what the far end received (and answered with a good reply)
};

// The far end answers a read of 3000 x 4 at slave 1 with the simulator's default words.
const Bytes kRead3000 = {0x01, 0x03, 0x0b, 0xb8, 0x00, 0x04, 0xc6, 0x08};
// The 8 data bytes are registers 3000 to 3003: 1, 16 (0x0010), 0 and 9600 (0x2580). The expected
// texts '3000 = 1' and '3001 = 16' come from here, as does the 16 in the scan row.
const Bytes kReply3000 = WithCrc({0x01, 0x03, 0x08, 0x00, 0x01, 0x00, 0x10, 0x00, 0x00, 0x25, 0x80});

class UsageTest : public ::testing::TestWithParam<UsageCase> {
  protected:
    // The order matters: members are built from top to bottom, and cli takes dir in its
    // initializer. Each case gets its own set, so no bytes carry over from one case to the next.
    ScratchDir dir;
    CliProcess cli{dir};
    PtyPair line;
};

TEST_P(UsageTest, ExitCodeLineAndFrames) {
    const UsageCase &c = GetParam();
    // The device path exists only once the fixture has opened the line, so the static table cannot
    // hold it and names kLine instead.
    const std::vector<std::string> args = WithPlaceholders(c.args, {{kLine, line.slavePath()}});
    // The same good reply is queued once per expected frame; a refused case queues none.
    line.AnswerRequests(std::vector<ScriptedReply>(c.frames.size(), ScriptedReply{kReply3000}));
    const CliRun run = cli.Run(args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
    // Both streams are searched as one text, so a case does not pin down which of them carries the
    // message.
    EXPECT_NE((run.out + run.err).find(c.printed), std::string::npos) << run.out << run.err;
    // A refused command line must leave the far end without a single byte, so the line is read
    // directly here; the other cases compare whole frames, CRC included.
    if (c.frames.empty())
        EXPECT_TRUE(line.Receive(64, 20, 100).empty());
    else
        EXPECT_EQ(line.WaitRequests(), c.frames);
}

const std::string kNotAPort = "is not a port: give COM1 to COM30, a device path";
// Ends inside the opening quote: each case adds the refused value and the closing quote, so an
// empty value gives kBaudRange + "'", which reads not ''.
const std::string kBaudRange = "--baud: must be a whole number from 50 to 4000000, not '";

// The scan timeout limits fit 12.5 characters of 10 bits: 8 request bytes, a gap of 3.5 characters
// and the first reply byte. Those 125 bits take 13.02 ms at 9600 bit/s and 52.08 ms at 2400,
// rounded up to 14 and 53. So 13 and 52 are refused and 53 is accepted. With the list 9600,2400
// the slowest rate sets the limit, although it stands second. The --repeat refusals cover the
// option both before and after the command, since it can be read before the command is known.
INSTANTIATE_TEST_SUITE_P(
    Cases, UsageTest,
    ::testing::Values(
        UsageCase{"GlobalOptionsAfterTheCommand",
                  {"raw", "read", "3000", "4", "--port", kLine, "--slave", "1"},
                  0,
                  "3001 = 16",
                  {kRead3000}},
        UsageCase{"GlobalOptionsBetweenTheArguments",
                  {"raw", "read", "--port", kLine, "3000", "4"},
                  0,
                  "3000 = 1",
                  {kRead3000}},
        UsageCase{"RepeatAfterARawRequest",
                  {"raw", "read", "3000", "4", "--port", kLine, "--repeat", "2"},
                  0,
                  "2 ok, 0 failed",
                  {kRead3000, kRead3000}},
        UsageCase{"RepeatOutsideRawBefore",
                  {"--port", kLine, "--repeat", "5", "status"},
                  2,
                  "--repeat: only raw requests repeat, not 'status'",
                  {}},
        UsageCase{"RepeatOutsideRawAfter",
                  {"read", "--port", kLine, "--repeat", "5"},
                  2,
                  "--repeat: only raw requests repeat, not 'read'",
                  {}},
        UsageCase{"RepeatInHex",
                  {"--port", kLine, "--repeat", "0x10", "raw", "read", "3000", "4"},
                  2,
                  "--repeat: must be a whole number from 1 to 100000000, not '0x10'",
                  {}},
        UsageCase{"BaudZero",
                  {"--port", kLine, "--baud", "0", "raw", "read", "3000", "4"},
                  2,
                  kBaudRange + "0'",
                  {}},
        UsageCase{"BaudNegative",
                  {"--port", kLine, "--baud", "-9600", "raw", "read", "3000", "4"},
                  2,
                  kBaudRange + "-9600'",
                  {}},
        UsageCase{"BaudEmpty",
                  {"--port", kLine, "--baud", "", "raw", "read", "3000", "4"},
                  2,
                  kBaudRange + "'",
                  {}},
        UsageCase{"BaudInHex",
                  {"raw", "read", "3000", "4", "--port", kLine, "--baud", "0x2580"},
                  2,
                  kBaudRange + "0x2580'",
                  {}},
        UsageCase{"PortZero", {"--port", "COM0", "raw", "read", "3000", "4"}, 2, "'COM0' " + kNotAPort, {}},
        UsageCase{"PortAboveThirty",
                  {"--port", "COM31", "raw", "read", "3000", "4"},
                  2,
                  "'COM31' " + kNotAPort,
                  {}},
        UsageCase{"PortWithLetters",
                  {"--port", "COM1abc", "raw", "read", "3000", "4"},
                  2,
                  "'COM1abc' " + kNotAPort,
                  {}},
        UsageCase{
            "PortWithABlank", {"--port", "COM 1", "raw", "read", "3000", "4"}, 2, "'COM 1' " + kNotAPort, {}},
        UsageCase{"LogWithoutAName",
                  {"--port", kLine, "--log", "", "raw", "read", "3000", "4"},
                  2,
                  "--log: needs a file name (or - for standard error)",
                  {}},
        UsageCase{"WatchInHex",
                  {"--port", kLine, "status", "--watch", "0x10"},
                  2,
                  "--watch: must be a whole number from 1 to 3600000, not '0x10'",
                  {}},
        UsageCase{"CountWithAnExponent",
                  {"--port", kLine, "status", "--count", "1e3"},
                  2,
                  "--count: must be a whole number from 1 to 100000000, not '1e3'",
                  {}},
        UsageCase{"ScanTimeoutZero",
                  {"--port", kLine, "scan", "--timeout", "0"},
                  2,
                  "--timeout: must be a whole number from 1 to 10000, not '0'",
                  {}},
        UsageCase{"ScanTimeoutBelowTheWireTime",
                  {"--port", kLine, "scan", "--baud", "9600", "--timeout", "13"},
                  2,
                  "--timeout: 13 ms cannot catch a reply at 9600 bit/s (the request, the frame gap and the "
                  "first reply byte take 14 ms); give at least 14",
                  {}},
        UsageCase{"ScanTimeoutBelowTheWireTimeOfTheSlowestRate",
                  {"--port", kLine, "scan", "--baud", "9600,2400", "--timeout", "52"},
                  2,
                  "--timeout: 52 ms cannot catch a reply at 2400 bit/s (the request, the frame gap and the "
                  "first reply byte take 53 ms); give at least 53",
                  {}},
        UsageCase{"ScanTimeoutAtTheWireTime",
                  {"--port", kLine, "--slave", "1", "scan", "--baud", "2400", "--timeout", "53"},
                  0,
                  "2400     1        16",
                  {kRead3000}}),
    [](const ::testing::TestParamInfo<UsageCase> &p) { return std::string(p.param.name); });

TEST(UsageHelpTest, EachCommandsHelpListsTheGlobalOptionsUnderTheProgramsName) {
    ScratchDir dir;
    CliProcess cli{dir};
    // No --port is given, so help must work without a line. The first element spells out its type
    // because the loop cannot deduce one from nested braces alone.
    for (const std::vector<std::string> &args : {std::vector<std::string>{"raw", "read", "--help"},
                                                 {"status", "--help"},
                                                 {"save", "--help"},
                                                 {"scan", "--help"},
                                                 {"--help"}}) {
        const CliRun run = cli.Run(args);
        EXPECT_EQ(run.exitCode, 0) << args[0];
        EXPECT_NE(run.out.find("Usage: vexlorctl"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("Global options:"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("--port PORT"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("--log FILE"), std::string::npos) << run.out;
    }
}

} // namespace
} // namespace vexlor::test

namespace vexlor::test {
namespace {

// --repeat stops at the first request after the line went away, instead of failing at once a thousand
// times: the far end answers three requests and hangs up.
TEST(RepeatTest, StopsWhenTheLineIsGone) {
    ScratchDir dir;
    CliProcess cli{dir};
    PtyPair line;
    line.AnswerRequests(std::vector<ScriptedReply>(3, ScriptedReply{kReply3000}));
    // Start returns while the program is still running, which Run would not do; the hang-up has to
    // fall in the middle of the 1000 requests.
    const pid_t pid = cli.Start({"--port", line.slavePath(), "--repeat", "1000", "raw", "read", "3000", "4"});
    ASSERT_GT(pid, 0);
    // Waiting for all three requests before the hang-up keeps the counts below within their narrow
    // range. It proves that the requests arrived, not that the program has read the third reply.
    EXPECT_EQ(line.WaitRequests(), std::vector<Bytes>(3, kRead3000));
    line.HangUp();
    const CliRun run = cli.Finish(pid);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    // The third reply may be lost with the hang-up: the line is gone after the third or the fourth request.
    EXPECT_TRUE(std::regex_search(run.out, std::regex("^[23] ok, 1 failed"))) << run.out;
    // The count here includes the failed request: 2 ok and 1 failed make 3, and 3 ok and 1 failed
    // make 4. Either way it stays far below 1000, which shows that the loop stopped early.
    EXPECT_TRUE(
        std::regex_search(run.err, std::regex("error: the line " + line.slavePath() +
                                              " is gone \\(hung up or unplugged\\) after [34] of 1000 "
                                              "requests; the rest were not sent\n")))
        << run.err;
}

} // namespace
} // namespace vexlor::test

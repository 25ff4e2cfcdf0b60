// A failed output never ends with exit 0: standard output on a full device, the traffic log on a full
// device; --log - writes the log to standard output. Each case: the arguments, where standard output
// goes, the exit code, the line printed and the requests the far end saw.
#include "tests/support/cli_process.h"
#include "tests/support/frames.h"
#include "tests/support/pty_pair.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexlor::test {
namespace {

// Runs vexlorctl once per table row against a pseudo-terminal that plays the drive, then checks
// the exit code, a piece of the printed text and the frames that crossed the line. The request
// count of a row is used twice: it sizes the script of replies handed over before the run and the
// list of requests expected after it. The converter row names no port, so its count is 0 on both
// sides.
constexpr const char *kLine = "@LINE";
// 0x0bb8 is 3000 and 0x0004 the count, so this is the frame of `raw read 3000 4`; its CRC is
// spelled out, while WithCrc adds the one of the reply.
const Bytes kRead3000 = {0x01, 0x03, 0x0b, 0xb8, 0x00, 0x04, 0xc6, 0x08};
const Bytes kReply3000 = WithCrc({0x01, 0x03, 0x08, 0x00, 0x01, 0x00, 0x10, 0x00, 0x00, 0x25, 0x80});

struct OutputCase {
    const char *name;
    std::vector<std::string> args;
    std::string stdoutPath; // "" for a file of the test
    int exitCode;
    std::string printed;
    int requests;
};

class OutputTest : public ::testing::TestWithParam<OutputCase> {};

TEST_P(OutputTest, ExitCodeLineAndFrames) {
    const OutputCase &c = GetParam();
    ScratchDir dir;
    CliProcess cli{dir};
    PtyPair line;
    line.AnswerRequests(std::vector<ScriptedReply>(static_cast<std::size_t>(c.requests), {kReply3000}));
    // The path of the pseudo-terminal is known only now, so the table carries a marker that is
    // replaced here.
    const std::vector<std::string> args = WithPlaceholders(c.args, {{kLine, line.slavePath()}});
    cli.SetStdoutPath(c.stdoutPath);
    const CliRun run = cli.Run(args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
    // Both streams are searched as one text, so a row does not pin which of them carries its line.
    EXPECT_NE((run.out + run.err).find(c.printed), std::string::npos) << run.out << run.err;
    // The whole list is compared, so a repeated or additional request fails the case too.
    EXPECT_EQ(line.WaitRequests(), std::vector<Bytes>(static_cast<std::size_t>(c.requests), kRead3000));
}

// On Linux each write to /dev/full fails with ENOSPC, whose text is "No space left on device". A
// full log still lets the one read go out.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutputTest,
    ::testing::Values(
        OutputCase{"ValuesToAFullDevice",
                   {"--port", kLine, "raw", "read", "3000", "4"},
                   "/dev/full",
                   1,
                   "error: cannot write standard output: No space left on device",
                   1},
        OutputCase{"ConverterToAFullDevice",
                   {"float2hex", "1.5"},
                   "/dev/full",
                   1,
                   "error: cannot write standard output: No space left on device",
                   0},
        OutputCase{"LogToAFullDevice",
                   {"--port", kLine, "--log", "/dev/full", "raw", "read", "3000", "4"},
                   "",
                   1,
                   "error: cannot write the log /dev/full: No space left on device",
                   1},
        OutputCase{"LogToStandardError",
                   {"--port", kLine, "--log", "-", "raw", "read", "3000", "4"},
                   "",
                   0,
                   "> 01 03 0b b8 00 04 c6 08 | slave 1, 03 read holding registers, first 3000, count 4",
                   1},
        OutputCase{"LogToStandardErrorBesideAFullOutput",
                   {"--port", kLine, "--log", "-", "raw", "read", "3000", "4"},
                   "/dev/full",
                   1,
                   "error: cannot write standard output: No space left on device",
                   1}),
    [](const ::testing::TestParamInfo<OutputCase> &p) { return std::string(p.param.name); });

} // namespace
} // namespace vexlor::test

// An exception reply keeps its status code, and vexlorctl's lines add what the drive said. Each case:
// the arguments, the exit code, the line printed and the requests the far end saw (it answers every
// request with an exception frame).
#include "tests/support/cli_process.h"
#include "tests/support/frames.h"
#include "tests/support/pty_pair.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_process.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace vexlor::test {
namespace {

constexpr const char *kLine = "@LINE";
constexpr const char *kFile = "@FILE"; // a parameter file read from the simulator

Bytes ReadRequest(std::uint8_t slave, std::uint16_t reg, std::uint16_t count) {
    return WithCrc({slave, 0x03, static_cast<std::uint8_t>(reg >> 8), static_cast<std::uint8_t>(reg),
                    static_cast<std::uint8_t>(count >> 8), static_cast<std::uint8_t>(count)});
}
Bytes ExceptionReply(std::uint8_t slave, std::uint8_t function, std::uint8_t code) {
    return WithCrc({slave, static_cast<std::uint8_t>(function | 0x80), code});
}
const std::vector<Bytes> kFourBlocks = {ReadRequest(1, 3000, 4), ReadRequest(1, 3010, 11),
                                        ReadRequest(1, 3025, 4), ReadRequest(1, 3036, 4)};

struct ExceptionCase {
    const char *name;
    std::vector<std::string> args;
    std::uint8_t function; // of the exception frames the far end answers with
    std::uint8_t code;
    std::vector<Bytes> requests;
    int exitCode;
    std::string printed;
};

class ExceptionTest : public ::testing::TestWithParam<ExceptionCase> {
  protected:
    static void SetUpTestSuite() {
        // One parameter file as `read --json` writes it, for compare.
        fileText_ = FreshSimParameterFile();
        ASSERT_FALSE(fileText_.empty());
    }
    static std::string fileText_;
};
std::string ExceptionTest::fileText_;

TEST_P(ExceptionTest, StatusKeepsItsCodeAndTheLineAddsTheException) {
    const ExceptionCase &c = GetParam();
    ScratchDir dir;
    CliProcess cli{dir};
    PtyPair line;
    std::ofstream(dir.File("form.json")) << fileText_;
    std::vector<ScriptedReply> script;
    for (const Bytes &request : c.requests)
        script.push_back({ExceptionReply(request[0], c.function, c.code)});
    line.AnswerRequests(script);
    const CliRun run =
        cli.Run(WithPlaceholders(c.args, {{kLine, line.slavePath()}, {kFile, dir.File("form.json")}}));
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
    EXPECT_NE((run.out + run.err).find(c.printed), std::string::npos) << run.out << run.err;
    EXPECT_EQ(line.WaitRequests(), c.requests);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExceptionTest,
    ::testing::Values(
        ExceptionCase{
            "RawRead",
            {"--port", kLine, "raw", "read", "3000", "4"},
            0x03,
            0x02,
            {ReadRequest(1, 3000, 4)},
            1,
            "error: read failed: status 2 (CRC mismatch: the drive answered exception 02, illegal data "
            "address)"},
        ExceptionCase{
            "RawWrite",
            {"--port", kLine, "raw", "write", "3001", "32"},
            0x06,
            0x03,
            {WithCrc({0x01, 0x06, 0x0b, 0xb9, 0x00, 0x20})},
            1,
            "error: write failed: status 3 (length mismatch: the drive answered exception 03, illegal "
            "data value)"},
        ExceptionCase{
            "RawWrite32",
            {"--port", kLine, "raw", "write32", "3036", "1"},
            0x10,
            0x04,
            {WithCrc({0x01, 0x10, 0x0b, 0xdc, 0x00, 0x02, 0x04, 0x00, 0x00, 0x00, 0x01})},
            1,
            "error: write32 failed: status 3 (length mismatch: the drive answered exception 04, slave "
            "device failure)"},
        ExceptionCase{"ReadForm",
                      {"--port", kLine, "read"},
                      0x03,
                      0x02,
                      kFourBlocks,
                      1,
                      "error: read of registers 3010-3020 failed: status 2 (CRC mismatch: the drive answered "
                      "exception 02, illegal data address)"},
        ExceptionCase{"Compare",
                      {"--port", kLine, "compare", kFile},
                      0x03,
                      0x01,
                      kFourBlocks,
                      1,
                      "error: read of registers 3036-3039 failed: status 2 (CRC mismatch: the drive answered "
                      "exception 01, illegal function)"},
        ExceptionCase{
            "StatusPoll",
            {"--port", kLine, "status"},
            0x03,
            0x02,
            {ReadRequest(1, 1000, 8)},
            1,
            "error: status poll failed: status 2 (CRC mismatch: the drive answered exception 02, illegal "
            "data address)"},
        ExceptionCase{"StatusRow",
                      {"--port", kLine, "status", "--format", "csv"},
                      0x03,
                      0x02,
                      {ReadRequest(1, 1000, 8)},
                      1,
                      ",2,\"CRC mismatch: the drive answered exception 02, illegal data address\",,,,,\n"},
        ExceptionCase{
            "SlaveList",
            {"--port", kLine, "--slave", "1,2", "raw", "read", "3000", "4"},
            0x03,
            0x02,
            {ReadRequest(1, 3000, 4), ReadRequest(2, 3000, 4)},
            1,
            "2        failed  read failed: status 2 (CRC mismatch: the drive answered exception 02, "
            "illegal data address)"}),
    [](const ::testing::TestParamInfo<ExceptionCase> &p) { return std::string(p.param.name); });

// A save whose fourth step the drive refuses: three attempts, then the step's failure message with the
// status and the exception. The three steps before are answered with their echo.
TEST(SaveExceptionTest, TheFailedStepNamesTheException) {
    ScratchDir dir;
    CliProcess cli{dir};
    const std::string fileText = FreshSimParameterFile();
    ASSERT_FALSE(fileText.empty());
    std::ofstream(dir.File("form.json")) << fileText;
    PtyPair line;
    const Bytes refused = ExceptionReply(1, 0x06, 0x03);
    line.AnswerRequests(
        {{{}, 0, 0, true}, {{}, 0, 0, true}, {{}, 0, 0, true}, {refused}, {refused}, {refused}});
    const CliRun run = cli.Run({"--port", line.slavePath(), "save", "--no-backup", dir.File("form.json")});
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(
        run.err.find("error: Failed to Set baud rate [step 4, status 3 (length mismatch: the drive answered "
                     "exception 03, illegal data value)]"),
        std::string::npos)
        << run.err;
    const std::vector<Bytes> requests = line.WaitRequests();
    ASSERT_EQ(requests.size(), 6u);
    const Bytes baud = WithCrc({0x01, 0x06, 0x0b, 0xbb, 0x25, 0x80}); // 9600
    EXPECT_EQ(requests[3], baud);
    EXPECT_EQ(requests[5], baud);
}

} // namespace
} // namespace vexlor::test

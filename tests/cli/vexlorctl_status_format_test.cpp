// status --format csv|json: one row per poll with its time stamp and decoded values; a failed poll is a
// row with its status. Each case: the arguments, the exit code, the rows printed (time stamps masked) and
// the requests the far end saw.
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

// Runs the status command against a scripted far end on a pseudo-terminal and compares its whole
// standard output in each format. The test queues the replies, lets the program run to its end,
// masks the time stamps and then checks that each request was kPoll, a read of 8 registers from
// 1000 (0x03e8) at slave 1. The 16 data bytes of kGood hold 0x000003e8 = 1000, 0x000007d0 = 2000,
// state 0 and the float 0x43960000 = 300.0.
const Bytes kPoll = {0x01, 0x03, 0x03, 0xe8, 0x00, 0x08, 0xc4, 0x7c};
// Current Pos:1000, Object Pos:2000, State:Idle[000], ObjectRpm：300.0
const Bytes kGood = {0x01, 0x03, 0x10, 0x00, 0x00, 0x03, 0xe8, 0x00, 0x00, 0x07, 0xd0,
                     0x00, 0x00, 0x43, 0x96, 0x00, 0x00, 0x00, 0x00, 0xec, 0x82};
// The same with the last CRC byte spoiled: status 2.
const Bytes kBadCrc = {0x01, 0x03, 0x10, 0x00, 0x00, 0x03, 0xe8, 0x00, 0x00, 0x07, 0xd0,
                       0x00, 0x00, 0x43, 0x96, 0x00, 0x00, 0x00, 0x00, 0xec, 0x83};

// Masks only a UTC stamp with exactly three decimals, so a stamp of another shape stays in the
// text and fails the comparison.
std::string MaskTimes(const std::string &text) {
    static const std::regex kTime("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z");
    return std::regex_replace(text, kTime, "TIME");
}

struct FormatCase {
    const char *name;
    std::vector<std::string> args; // after --port LINE status
    // One frame per expected poll: the count also sets how many requests must arrive, so an empty
    // list means none.
    std::vector<Bytes> replies;
    int exitCode;
    std::string out;
};

class StatusFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(StatusFormatTest, RowsPerPoll) {
    const FormatCase &c = GetParam();
    ScratchDir dir;
    CliProcess cli{dir};
    PtyPair line;
    std::vector<ScriptedReply> script;
    for (const Bytes &r : c.replies)
        script.push_back({r});
    // The replies must be queued before Run, which returns only after the program has ended.
    line.AnswerRequests(script);
    std::vector<std::string> args = {"--port", line.slavePath(), "status"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliRun run = cli.Run(args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_EQ(MaskTimes(run.out), c.out);
    EXPECT_EQ(line.WaitRequests(), std::vector<Bytes>(c.replies.size(), kPoll));
}

// A failed poll after a good one still makes the exit code 1. Its CSV row keeps all 8 fields
// (time, status, error and five empty values), while its JSON object leaves the value keys out.
// The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatusFormatTest,
    ::testing::Values(
        FormatCase{"CsvGoodThenCrc",
                   {"--watch", "10", "--count", "2", "--format", "csv"},
                   {kGood, kBadCrc},
                   1,
                   "time,status,error,currentPos,objectPos,runState,runStateText,objectRpm\n"
                   "TIME,0,,1000,2000,0x0000,State:Idle[000],300\n"
                   "TIME,2,CRC mismatch,,,,,\n"},
        FormatCase{"JsonGoodThenCrc",
                   {"--watch", "10", "--count", "2", "--format", "json"},
                   {kGood, kBadCrc},
                   1,
                   "{\"time\":\"TIME\",\"status\":0,\"currentPos\":1000,\"objectPos\":2000,\"runState\":0,"
                   "\"runStateText\":\"State:Idle[000]\",\"objectRpm\":300}\n"
                   "{\"time\":\"TIME\",\"status\":2,\"error\":\"CRC mismatch\"}\n"},
        FormatCase{"CsvOnePoll",
                   {"--format", "csv"},
                   {kGood},
                   0,
                   "time,status,error,currentPos,objectPos,runState,runStateText,objectRpm\n"
                   "TIME,0,,1000,2000,0x0000,State:Idle[000],300\n"},
        FormatCase{"TextStaysAsItWas",
                   {"--format", "text"},
                   {kGood},
                   0,
                   "Current Pos:1000\tObject Pos:2000\tState:Idle[000]\tObjectRpm：300.0\n"},
        FormatCase{"UnknownFormat", {"--format", "xml"}, {}, 2, ""}),
    [](const ::testing::TestParamInfo<FormatCase> &p) { return std::string(p.param.name); });

} // namespace
} // namespace vexlor::test

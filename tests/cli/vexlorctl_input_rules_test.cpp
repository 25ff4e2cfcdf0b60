// Bounded and strict input: numbers on the command line and in parameter files are refused, not cut to
// fit; a parameter file that is a folder or too big is refused; the converters say what they took.
// Each case: the arguments, the exit code, the line printed and that nothing reached the line.
#include "tests/support/cli_process.h"
#include "tests/support/pty_pair.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace vexlor::test {
namespace {

// The case tables are built before any test runs, when neither the pseudo-terminal nor the scratch
// files exist yet, so the arguments carry markers that the test swaps for real paths.
constexpr const char *kLine = "@LINE";
constexpr const char *kFile = "@FILE"; // the simulator's parameter file with the case's edit

// The cases fill this by position, so a member that is added or moved changes what the values in
// both tables mean.
struct InputCase {
    // Becomes part of the gtest name: letters, digits and underscores, and unique within its
    // instantiation. SpeedInfinite can stand in both tables because the prefixes Files and
    // CommandLine differ.
    const char *name;
    std::vector<std::string> args;
    std::string field; // the file field the case sets ("" for none)
    // Goes into the file as a JSON string even when it looks like a number, so the program has to
    // parse the text itself.
    std::string value;
    int exitCode;
    // Matched as a substring, so part of a message is enough; @FILE in it stands for the path of
    // the edited file.
    std::string printed;
};

class InputRuleTest : public ::testing::TestWithParam<InputCase> {
  protected:
    // Runs once for each of the two instantiations. The parsed file is kept as a template that the
    // cases copy; an empty text is caught first because json::parse would throw on it.
    static void SetUpTestSuite() {
        const std::string fileText = FreshSimParameterFile();
        ASSERT_FALSE(fileText.empty());
        file_ = nlohmann::json::parse(fileText);
    }
    static nlohmann::json file_;
};
nlohmann::json InputRuleTest::file_;

TEST_P(InputRuleTest, RefusedBeforeAnythingIsSent) {
    const InputCase &c = GetParam();
    ScratchDir dir;
    CliProcess cli{dir};
    PtyPair line;
    // A copy, so that the edit of one case does not reach the next.
    nlohmann::json file = file_;
    // operator[] adds a key that is not there, so a misspelt field name would not fail on this
    // line.
    if (!c.field.empty())
        file[c.field] = c.value;
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // program starts.
    std::ofstream(dir.File("form.json")) << file.dump(2);
    std::filesystem::create_directories(dir.File("folder"));
    const CliRun run = cli.Run(WithPlaceholders(
        c.args, {{kLine, line.slavePath()}, {kFile, dir.File("form.json")}, {"@DIR", dir.File("folder")}}));
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
    const std::string printed = std::regex_replace(c.printed, std::regex("@FILE"), dir.File("form.json"));
    // Both streams are searched as one text: a case does not say which of them carries its line.
    EXPECT_NE((run.out + run.err).find(printed), std::string::npos) << run.out << run.err;
    // The converter cases name no port, so this check carries weight for the cases that pass the
    // line with --port.
    EXPECT_TRUE(line.Receive(64, 20, 100).empty());
}

const std::vector<std::string> kSave = {"--port", kLine, "save", "--no-backup", kFile};

// A case that saves the file with one bad field. The last parameter is the tail of the message:
// for indexer and 65537 the expected text is "@FILE: field 'indexer': '65537' is out of range: one
// register, 0 to 65535", with exit code 2.
InputCase File(const char *name, const std::string &field, const std::string &value,
               const std::string &line) {
    return {name, kSave, field, value, 2, "@FILE: field '" + field + "': '" + value + "' " + line};
}

// Several values would turn into valid ones if they were cut to fit: 257 in 8 bits is address 1,
// 65537 in 16 bits is 1, 4294967296 in 32 bits is 0, and -2147483649 wraps to 2147483647. 0 and
// 248 lie just outside the address range 1 to 247. /dev/zero never ends, so the size limit has to
// act while reading, not after it.
INSTANTIATE_TEST_SUITE_P(
    Files, InputRuleTest,
    ::testing::Values(
        File("DeviceAddrZero", "deviceAddr", "0", "refused: a drive's own address is 1 to 247"),
        File("DeviceAddrReserved", "deviceAddr", "248", "refused: a drive's own address is 1 to 247"),
        File("DeviceAddrBeyond8Bits", "deviceAddr", "257", "refused: a drive's own address is 1 to 247"),
        File("IndexerBeyondItsRegister", "indexer", "65537", "is out of range: one register, 0 to 65535"),
        File("StaticCurrentBeyondItsRegister", "staticCurrent", "40000",
             "is out of range: one signed register, -32768 to 32767"),
        File("StepsBeyond32Bits", "homeMaxSteps", "4294967296",
             "is out of range: a signed 32-bit count, -2147483648 to 2147483647"),
        File("ReleaseStepsBelow32Bits", "switchOffSteps", "-2147483649",
             "is out of range: a signed 32-bit count, -2147483648 to 2147483647"),
        File("DropRatioBelow30", "dropRatio", "29", "is out of range: a percentage from 30 to 100"),
        File("DropRatioAbove100", "dropRatio", "100.5", "is out of range: a percentage from 30 to 100"),
        File("SpeedBeyondSinglePrecision", "homeRpm", "1e39",
             "is out of range: a finite single-precision number"),
        File("SpeedInfinite", "runRpm", "inf", "is not a decimal number"),
        File("SpeedNotANumber", "dropRpm", "nan", "is not a decimal number"),
        InputCase{
            "FileIsAFolder", {"--port", kLine, "save", "--no-backup", "@DIR"}, "", "", 2, "is a folder"},
        InputCase{"FileWithoutEnd",
                  {"--port", kLine, "save", "--no-backup", "/dev/zero"},
                  "",
                  "",
                  2,
                  "error: '/dev/zero' is larger than 1 MiB: no parameter file"}),
    [](const ::testing::TestParamInfo<InputCase> &p) { return std::string(p.param.name); });

// The refusals of the converters quote the bytes the console would have taken: the low 8 bits of
// 3f800000 are 00, three tokens are filled up with 00 in front, a fifth is dropped, "1,5" ends at
// the comma and gives 1.0, which is 3f 80 00 00, and 1e39 becomes infinity, 7f 80 00 00.
// HexFourBytes and FloatGood are the counterparts that must pass with exit code 0.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, InputRuleTest,
    ::testing::Values(
        InputCase{"SpeedBeyondSinglePrecision",
                  {"--port", kLine, "speed", "1e39"},
                  "",
                  "",
                  2,
                  "error: speed must be a decimal number, finite in single precision, not '1e39'"},
        InputCase{"SpeedInfinite", {"--port", kLine, "speed", "inf"}, "", "", 2, "not 'inf'"},
        InputCase{"SpeedNotANumber", {"--port", kLine, "speed", "nan"}, "", "", 2, "not 'nan'"},
        InputCase{"FloatWriteBeyondSinglePrecision",
                  {"--port", kLine, "raw", "write32", "3036", "1e39", "--float"},
                  "",
                  "",
                  2,
                  "error: value must be a decimal number, finite in single precision, not '1e39'"},
        InputCase{"PositionBeyond32Bits",
                  {"--port", kLine, "position", "2147483648"},
                  "",
                  "",
                  2,
                  "value must be a 32-bit integer, not '2147483648'"},
        InputCase{
            "HexOneToken",
            {"hex2float", "3f800000"},
            "",
            "",
            2,
            "error: the console would take 00 00 00 00 from 1 token (at most four, each its low 8 bits): "
            "give four bytes"},
        InputCase{
            "HexThreeTokens", {"hex2float", "3f 80 00"}, "", "", 2, "would take 00 3f 80 00 from 3 tokens"},
        InputCase{
            "HexFiveTokens", {"hex2float", "3f 80 00 00 01"}, "", "", 2, "take 3f 80 00 00 from 5 tokens"},
        InputCase{"HexFourBytes", {"hex2float", "3f 80 00 00"}, "", "", 0, "1\n"},
        InputCase{
            "FloatWord",
            {"float2hex", "abc"},
            "",
            "",
            2,
            "error: 'abc' is not a decimal number (digits, point, exponent); the console would take it as 00 "
            "00 00 00"},
        InputCase{"FloatComma", {"float2hex", "1,5"}, "", "", 2, "the console would take it as 3f 80 00 00"},
        InputCase{"FloatInfinite", {"float2hex", "inf"}, "", "", 2, "'inf' is not a decimal number"},
        InputCase{"FloatBeyondSinglePrecision",
                  {"float2hex", "1e39"},
                  "",
                  "",
                  2,
                  "error: '1e39' is beyond single precision; the console would take it as 7f 80 00 00"},
        InputCase{"FloatGood", {"float2hex", "1.5"}, "", "", 0, "3f c0 00 00\n"}),
    [](const ::testing::TestParamInfo<InputCase> &p) { return std::string(p.param.name); });

} // namespace
} // namespace vexlor::test

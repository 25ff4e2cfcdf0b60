// vexlorctl's raw requests, converters and port table, run as a separate program.
#include "tests/support/cli_process.h"
#include "tests/support/pty_pair.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace vexlor::test {
namespace {

// Runs vexlorctl as a child process and judges it by exit code, output and, for some tests, the
// time it took. Commands that need answers talk to a simulated drive; commands that must get no
// reply, or must send nothing, get a bare pseudo-terminal instead. What a write did is checked by
// a later run that reads the register back from the same simulator. The converters need no port
// and are checked on their text alone, in both directions.
class RawCommandTest : public ::testing::Test {
  protected:
    CliRun Run(const std::vector<std::string> &args) { return cli.Run(args); }
    ScratchDir dir;
    CliProcess cli{dir};
};

TEST_F(RawCommandTest, TracedReadPrintsBothEchoLinesAndTheValues) {
    SimProcess sim;
    // The 13 in the echo of the reply is its length: address, function and byte count make 3, the
    // data 8 and the CRC 2. The expected text stops before the CRC.
    const CliRun run =
        Run({"--port", sim.devicePath(), "--slave", "1", "--trace", "raw", "read", "3000", "4"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The echo lines are talk: on standard error, so that standard output keeps only the values.
    EXPECT_NE(
        run.err.find("发送码[03]: 01 03 0b b8 00 04 c6 08\n返回码03[13]: 01 03 08 00 01 00 10 00 00 25 80"),
        std::string::npos)
        << run.err;
    // The whole output is compared, so a trace line that strays onto standard output fails here.
    EXPECT_EQ(run.out, "3000 = 1 (0x0001)\n3001 = 16 (0x0010)\n3002 = 0 (0x0000)\n3003 = 9600 (0x2580)\n");
}

TEST_F(RawCommandTest, WritesReachTheDrive) {
    SimProcess sim;
    // As a float 300 is 0x43960000. The high word goes to the lower register, so the read below
    // finds 0x4396 (17302) in 3036 and 0 in 3037.
    EXPECT_EQ(Run({"--port", sim.devicePath(), "raw", "write32", "3036", "300", "--float"}).exitCode, 0);
    // A negative value is stored as its 16-bit two's complement, so -1 reads back as 65535.
    EXPECT_EQ(Run({"--port", sim.devicePath(), "raw", "write", "3020", "-1"}).exitCode, 0);
    EXPECT_EQ(Run({"--port", sim.devicePath(), "raw", "write16", "3001", "32"}).exitCode, 0);
    const CliRun read = Run({"--port", sim.devicePath(), "raw", "read", "3036", "2"});
    EXPECT_NE(read.out.find("3036 = 17302 (0x4396)\n3037 = 0 (0x0000)"), std::string::npos) << read.out;
    EXPECT_NE(Run({"--port", sim.devicePath(), "raw", "read", "3020", "1"}).out.find("3020 = 65535"),
              std::string::npos);
    EXPECT_NE(Run({"--port", sim.devicePath(), "raw", "read", "3001", "1"}).out.find("3001 = 32"),
              std::string::npos);
}

TEST_F(RawCommandTest, SilentLineFailsWithStatusOneAfterTheTimeOut) {
    PtyPair silent;
    const auto start = std::chrono::steady_clock::now();
    const CliRun run = Run({"--port", silent.slavePath(), "raw", "write", "1", "3"});
    // The time is taken before the checks and includes the start of the process.
    const double ms = MillisSince(start);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("status 1 (no reply"), std::string::npos) << run.err;
    // The lower bound catches a command that gives up without waiting for the reply, the upper one
    // a command that keeps waiting or tries again for too long.
    EXPECT_GT(ms, 730);
    EXPECT_LT(ms, 1500);
}

TEST_F(RawCommandTest, RepeatEndsWithOneSummaryLine) {
    SimProcess sim;
    const CliRun run = Run({"--port", sim.devicePath(), "--repeat", "20", "raw", "read", "3000", "4"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // rfind with position 0 matches at the start only, so the summary must come first, with no
    // register values before it.
    EXPECT_EQ(run.out.rfind("20 ok, 0 failed, mean ", 0), 0u) << run.out;
    EXPECT_NE(run.out.find(" us, p99 "), std::string::npos);
}

TEST_F(RawCommandTest, RepeatCountsFailures) {
    SimProcess sim({"--fault", "badcrc:count=3"});
    const CliRun run = Run({"--port", sim.devicePath(), "--repeat", "10", "raw", "read", "3000", "4"});
    EXPECT_EQ(run.exitCode, 1);
    // Three of the ten replies carry a bad CRC. The count of 7 and 3 shows that a failure neither
    // ends the run nor is hidden by a silent retry; one failure is enough for exit code 1.
    EXPECT_EQ(run.out.rfind("7 ok, 3 failed", 0), 0u) << run.out;
}

TEST_F(RawCommandTest, BadUsageExitsTwoWithoutTouchingTheLine) {
    PtyPair line;
    // Each row breaks one rule: a register that is no number, 126 registers where a Modbus read
    // carries at most 125, a value above 16 bits, a fraction without --float, no port, and an
    // unknown command.
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"--port", line.slavePath(), "raw", "read", "abc", "4"},
          {"--port", line.slavePath(), "raw", "read", "3000", "126"},
          {"--port", line.slavePath(), "raw", "write", "1", "70000"},
          {"--port", line.slavePath(), "raw", "write32", "1", "1.5"},
          {"raw", "read", "3000", "4"},
          {"--port", line.slavePath(), "raw", "frobnicate"}}) {
        const CliRun run = Run(args);
        EXPECT_EQ(run.exitCode, 2) << args.back() << ": " << run.err;
    }
    // All runs share this line, so one look at the end covers every row.
    EXPECT_TRUE(line.Receive(64, 20, 100).empty());
}

TEST_F(RawCommandTest, MissingPortFailsWithOneLine) {
    const CliRun run = Run({"--port", "/nonexistent/ttyUSB9", "raw", "read", "3000", "4"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("Port open failed!"), std::string::npos) << run.err;
}

TEST_F(RawCommandTest, ConvertersPrintTheOtherForm) {
    // The bytes are those of the IEEE 754 single 0x4048f5c3, highest byte first.
    EXPECT_EQ(Run({"float2hex", "3.14"}).out, "40 48 f5 c3\n");
    const CliRun bad = Run({"hex2float", "3f zz 00 00"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_EQ(bad.out, "") << "a refused text prints no number";
    EXPECT_NE(bad.err.find("'zz' is not a hexadecimal byte (the console counts it as fe)"), std::string::npos)
        << bad.err;
}

// hex2float prints the float exactly: the shortest text that reads back as the same float, where the
// window shows two decimals. A signed byte is the console's own reading of it ("+3f" is 3f, "-3f" c1).
struct ExactCase {
    const char *hex;
    const char *printed;
};

class ExactFloatTest : public ::testing::TestWithParam<ExactCase> {
  protected:
    ScratchDir dir;
    CliProcess cli{dir};
};

TEST_P(ExactFloatTest, PrintsTheShortestTextThatReadsBack) {
    const CliRun run = cli.Run({"hex2float", GetParam().hex});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, std::string(GetParam().printed) + "\n");
    EXPECT_EQ(run.err, "");
}

// "-3f" is 0x100 - 0x3f = 0xc1, and c1 80 00 00 is -16. The bytes 00 00 00 01 are the smallest
// float above zero, about 1.4e-45, for which one digit is enough: 1e-45.
INSTANTIATE_TEST_SUITE_P(Values, ExactFloatTest,
                         ::testing::Values(ExactCase{"3f 9d f3 b6", "1.234"}, ExactCase{"3f 80 00 00", "1"},
                                           ExactCase{"40 48 f5 c3", "3.14"}, ExactCase{"bf c0 00 00", "-1.5"},
                                           ExactCase{"43 96 00 00", "300"}, ExactCase{"3F 80 00 00", "1"},
                                           ExactCase{"+3f 80 00 00", "1"}, ExactCase{"-3f 80 00 00", "-16"},
                                           ExactCase{"3f   80 00 00", "1"}, ExactCase{"00 00 00 01", "1e-45"},
                                           ExactCase{"3d cc cc cd", "0.1"}));

TEST(ExactFloatRoundTrip, FloatToHexAndBackGivesTheSameText) {
    ScratchDir dir;
    CliProcess cli{dir};
    // 16777216 is 2 to the power of 24 and must come back as plain digits, not with an exponent.
    for (const char *text : {"1.234", "0.1", "-273.15", "16777216"}) {
        const CliRun hex = cli.Run({"float2hex", text});
        ASSERT_EQ(hex.exitCode, 0) << hex.err;
        // Cuts off the line end, so that the bytes alone become the argument of the next run.
        const std::string bytes = hex.out.substr(0, hex.out.size() - 1);
        EXPECT_EQ(cli.Run({"hex2float", bytes}).out, std::string(text) + "\n") << bytes;
    }
}

TEST_F(RawCommandTest, PortsListsLinksOfThePortFolder) {
    PtyPair line;
    std::filesystem::create_directories(dir.File("ports"));
    // The device folder stays empty, so COM4 can come only from the link.
    std::filesystem::create_directories(dir.File("dev"));
    std::filesystem::create_symlink(line.slavePath(), dir.File("ports/COM4"));
    cli.SetEnv("VEXLOR_PORTS_DIR", dir.File("ports"));
    cli.SetEnv("VEXLOR_DEV_DIR", dir.File("dev"));
    const CliRun run = Run({"ports"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("COM4"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("present"), std::string::npos) << run.out;
}

} // namespace
} // namespace vexlor::test

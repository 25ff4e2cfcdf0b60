// The simulator's command line: every bad option or value is named with what it takes and the program
// exits 2 with nothing on standard output; --help and --version exit 0. The address lists of a line of
// several drives, and the flash file each of them keeps.

#include "sim/command_line.h"
#include "tests/support/sim_process.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace vexlor::sim {
namespace {

// One row serves two tests: the parser called directly, and the whole program run with the same
// arguments.
struct BadUsage {
    const char *name;
    std::vector<std::string> args;
    std::string message; // the whole error line, after "vexlor-sim: "
};

// GoogleTest finds this overload by the argument's namespace and prints the row's name in place of
// the bytes of the struct.
void PrintTo(const BadUsage &c, std::ostream *os) {
    *os << c.name;
}

// Shared end of the --slave messages. It must be defined before kBadUsages, which copies it during
// initialization, and must begin with "expected ", the nine characters that the MissingValue row
// cuts off with substr(9).
const std::string kSlaves = "expected an address from 1 to 247 or a list of them, such as 1-8 or 1,3,5";

// Some rows mark a boundary between two kinds of error. "--state --pace" counts as a missing value
// because an option follows, while "--seed -1" reaches the number check with -1 as its value.
// 18446744073709551616 is 2^64, one more than 64 unsigned bits can hold, and 1e400 is beyond the
// range of a double.
const BadUsage kBadUsages[] = {
    {"UnknownOption", {"--bogus"}, "unknown option '--bogus' (vexlor-sim --help lists the options)"},
    {"NearMiss",
     {"--slav", "3"},
     "unknown option '--slav'; did you mean '--slave'? (vexlor-sim --help lists the options)"},
    {"ShortOption", {"-s", "3"}, "unknown option '-s' (vexlor-sim --help lists the options)"},
    {"Argument",
     {"COM1"},
     "unexpected argument 'COM1': vexlor-sim takes options only (vexlor-sim --help lists the options)"},
    {"MissingValue", {"--slave"}, "--slave needs a value: " + kSlaves.substr(9)},
    {"OptionForValue", {"--state", "--pace"}, "--state needs a value: a file name"},
    {"SlaveWord", {"--slave", "x"}, "--slave 'x': " + kSlaves},
    {"SlaveZero", {"--slave=0"}, "--slave '0': " + kSlaves},
    {"SlaveBroadcastRange",
     {"--slave", "0-3"},
     "--slave '0-3': '0-3' is not a range of addresses from 1 to 247; " + kSlaves},
    {"SlaveBackwards", {"--slave", "5-2"}, "--slave '5-2': '5-2' runs backwards; " + kSlaves},
    {"SlaveTwice", {"--slave", "1-3,2"}, "--slave '1-3,2': 2 is given twice; " + kSlaves},
    {"SlaveEmptyItem", {"--slave", "1,,2"}, "--slave '1,,2': an empty item; " + kSlaves},
    {"SlaveGivenTwice", {"--slave", "1", "--slave", "2"}, "--slave is given twice; give it once"},
    {"BaudLow", {"--baud", "12"}, "--baud '12': expected a whole number of bit/s from 50 to 4000000"},
    {"BaudFraction",
     {"--baud", "9600.5"},
     "--baud '9600.5': expected a whole number of bit/s from 50 to 4000000"},
    {"ComHigh", {"--com", "256"}, "--com '256': expected a port number from 1 to 255"},
    {"ComAndLink",
     {"--com", "1", "--link", "/tmp/drive"},
     "--com and --link cannot be given together: the line is served one way"},
    {"TcpAndMbtcp",
     {"--tcp", "0", "--mbtcp", "0"},
     "--tcp and --mbtcp cannot be given together: the line is served one way"},
    {"TcpHostName",
     {"--tcp", "localhost:502"},
     "--tcp 'localhost:502': no numeric address and port; expected ADDR:PORT with a numeric address, "
     "[V6]:PORT or PORT, the port from 0 to 65535"},
    {"TcpPort",
     {"--mbtcp", "70000"},
     "--mbtcp '70000': no numeric address and port; expected ADDR:PORT with a numeric address, [V6]:PORT or "
     "PORT, the port from 0 to 65535"},
    {"FlagWithValue", {"--pace=1"}, "--pace takes no value"},
    {"EmptyState", {"--state="}, "--state '': an empty name; expected a file name"},
    {"FaultUnknown",
     {"--fault", "loud"},
     "--fault 'loud': unknown fault \"loud\" (see --help); expected a fault spec such as silent:count=1 or "
     "late=300:slave=2"},
    {"FaultSlave",
     {"--fault", "silent:slave=248"},
     "--fault 'silent:slave=248': bad qualifier \"slave=248\" (count=K with K >= 1, p=P with 0 <= P <= 1, or "
     "slave=A with 1 <= A <= 247); expected a fault spec such as silent:count=1 or late=300:slave=2"},
    {"SeedNegative", {"--seed", "-1"}, "--seed '-1': expected a whole number from 0 to 18446744073709551615"},
    {"SeedTooBig",
     {"--seed", "18446744073709551616"},
     "--seed '18446744073709551616': expected a whole number from 0 to 18446744073709551615"},
    {"ZeroSwitchNan",
     {"--zero-switch", "nan"},
     "--zero-switch 'nan': expected a number of steps, such as -1600 or 250.5"},
    {"ZeroSwitchHex",
     {"--zero-switch", "0x10"},
     "--zero-switch '0x10': expected a number of steps, such as -1600 or 250.5"},
    {"TravelZero", {"--travel", "0"}, "--travel '0': expected a number of steps above 0, such as 1000000"},
    {"TravelInfinite",
     {"--travel", "1e400"},
     "--travel '1e400': expected a number of steps above 0, such as 1000000"},
};

class SimBadUsage : public ::testing::TestWithParam<BadUsage> {};

// Calls the parser in this process. Its error text comes without the "vexlor-sim: " prefix, which
// the test of the whole program expects in front.
TEST_P(SimBadUsage, IsNamedWithWhatItTakes) {
    const CommandLine line = ParseCommandLine(GetParam().args);
    EXPECT_EQ(line.action, CommandLine::Action::Usage);
    EXPECT_EQ(line.error, GetParam().message);
}

// An exitCode of -1 means that the program did not end by a normal exit, for example because of a
// signal, or that the shell could not be started.
struct ProgramRun {
    int exitCode = -1;
    std::string out, err;
};

// Runs the simulator with args; standard error goes to a file, standard input is empty.
ProgramRun RunSimulator(const std::vector<std::string> &args) {
    // mkstemp writes the generated name over the X characters, so this has to be a writable array
    // and not a pointer to a literal. The descriptor is closed at once because the shell opens the
    // file again by name.
    char errPath[] = "/tmp/vexlor-sim-usage-XXXXXX";
    const int errFd = ::mkstemp(errPath);
    ::close(errFd);
    // The command goes through a shell, so single quotes keep spaces and special characters of an
    // argument intact. An argument must not contain a single quote itself, since that would end
    // the quoting.
    std::string command = "'" + vexlor::test::SimProcess::ExecutablePath() + "'";
    for (const std::string &a : args)
        command += " '" + a + "'";
    ProgramRun run;
    std::FILE *pipe = ::popen((command + " </dev/null 2>" + errPath).c_str(), "r");
    char buffer[4096];
    // Reads until end of file before pclose, so the program cannot block on a full pipe while it
    // is being waited for. With no pipe the loop ends at once.
    for (std::size_t n; pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.out.append(buffer, n);
    const int status = pipe ? ::pclose(pipe) : -1;
    // pclose returns a wait status, not the exit code; WEXITSTATUS has a meaning only when
    // WIFEXITED holds.
    run.exitCode = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (std::FILE *err = std::fopen(errPath, "r")) {
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, err)) > 0;)
            run.err.append(buffer, n);
        std::fclose(err);
    }
    ::unlink(errPath);
    return run;
}

// The exact comparison of standard error also proves that nothing else, such as a second message
// or a usage text, is printed.
TEST_P(SimBadUsage, ExitsTwoWithOneLineOnStandardError) {
    const ProgramRun run = RunSimulator(GetParam().args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "") << "no device path: nothing was started";
    EXPECT_EQ(run.err, std::string("vexlor-sim: ") + GetParam().message + "\n");
}

// The row's name becomes the end of the test's name, as in
// Sim/SimBadUsage.IsNamedWithWhatItTakes/SlaveZero. Names must therefore be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sim, SimBadUsage, ::testing::ValuesIn(kBadUsages),
                         [](const ::testing::TestParamInfo<BadUsage> &p) {
                             return std::string(p.param.name);
                         });

TEST(SimCommandLine, HelpAndVersionExitZeroWhateverElseIsGiven) {
    // The unknown option comes first, yet --help still decides the outcome.
    const ProgramRun help = RunSimulator({"--bogus", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    // rfind with position 0 can match only at the very start, which makes it a prefix test.
    EXPECT_EQ(help.out.rfind("vexlor-sim: the drive simulator", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("\n  --slave ADDRS "), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("...:slave=A"), std::string::npos);
    // Walks the help text line by line and holds each line to 100 characters, the newline not
    // counted. start moves to just behind the newline that was found.
    for (std::size_t start = 0, end; (end = help.out.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LE(end - start, 100u) << help.out.substr(start, end - start);
    EXPECT_EQ(RunSimulator({"-h"}).out, help.out);
    const ProgramRun version = RunSimulator({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("vexlor-sim ", 0), 0u);
}

// The spec is well formed, and 4 is a valid address; it is refused only because the list 1-3 has
// no such drive. The check needs both options together.
TEST(SimCommandLine, AFaultForAnAddressOffTheLineIsBadUsage) {
    const ProgramRun run = RunSimulator({"--slave", "1-3", "--fault", "silent:slave=4"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "vexlor-sim: --fault 'silent:slave=4': no drive at address 4 on this line\n");
}

TEST(SimCommandLine, ValuesInBothFormsAndAListInItsOrder) {
    // Covers "--name value" as well as "--name=value", where only the first equals sign separates:
    // "--fault=late=5" gives the value "late=5". Spaces inside the address list are ignored, and "
    // 7, 1 - 3 ,9" expands to 7, 1, 2, 3, 9 without sorting. Repeated --fault options add up in
    // order, unlike --slave, which may be given once.
    const CommandLine line =
        ParseCommandLine({"--slave= 7, 1 - 3 ,9", "--baud", "19200", "--zero-switch", "-250.5", "--fault",
                          "silent:slave=2", "--fault=late=5", "--seed", "0"});
    ASSERT_EQ(line.action, CommandLine::Action::Run) << line.error;
    EXPECT_EQ(line.options.slaves, (std::vector<int>{7, 1, 2, 3, 9}));
    EXPECT_EQ(line.options.baud, 19200);
    EXPECT_TRUE(line.options.baudGiven);
    EXPECT_DOUBLE_EQ(line.options.zeroSwitch, -250.5);
    EXPECT_EQ(line.options.faults, (std::vector<std::string>{"silent:slave=2", "late=5"}));
    EXPECT_EQ(line.options.seed, 0u);
    EXPECT_TRUE(ParseCommandLine({}).options.slaves.empty()) << "no --slave: the stored address";
}

TEST(SimCommandLine, EachDriveOfSeveralKeepsItsOwnFlashFile) {
    EXPECT_EQ(StatePathFor("/tmp/a.b/flash.txt", 3, false), "/tmp/a.b/flash.txt");
    EXPECT_EQ(StatePathFor("/tmp/a.b/flash.txt", 3, true), "/tmp/a.b/flash-slave3.txt");
    EXPECT_EQ(StatePathFor("/tmp/a.b/flash", 12, true), "/tmp/a.b/flash-slave12");
    EXPECT_EQ(StatePathFor(".flash", 1, true), ".flash-slave1");
    EXPECT_EQ(StatePathFor("drive.flash.json", 247, true), "drive.flash-slave247.json");
}

} // namespace
} // namespace vexlor::sim

// vexlortool answers its command line and the lack of a display before the window library starts: an
// unknown option is named (exit 2), a missing display is one line (exit 1) instead of the window
// platform's advice and abort, and --version and --help need no display.
#include "common/version.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

struct StartCase {
    const char *name;
    const char *environment; // after env -i (PATH and HOME are always set)
    const char *arguments;   // shell words
    int exitCode;
    const char *out;         // exactly this on standard output ("@version": "vexlortool <version>\n")
    const char *errContains; // nullptr: nothing on standard error; otherwise one line with this text
};

void PrintTo(const StartCase &c, std::ostream *os) {
    *os << c.name;
}

std::string ReadFile(const std::string &path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class GuiStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(GuiStart, AnswersBeforeTheWindowLibraryStarts) {
    const StartCase &c = GetParam();
    vexlor::test::ScratchDir dir;
    // timeout: a window that opened after all ends the run with 124 instead of hanging the test.
    const std::string command = "cd '" + dir.path() + "' && env -i PATH=/usr/bin:/bin HOME='" + dir.path() +
                                "' " + c.environment + " timeout 20 '" + VEXLOR_BUILD_DIR +
                                "/app/vexlortool' " + c.arguments + " >out.txt 2>err.txt </dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
    const std::string out = ReadFile(dir.File("out.txt"));
    const std::string err = ReadFile(dir.File("err.txt"));
    if (std::string(c.out) == "@version")
        EXPECT_EQ(out, std::string("vexlortool ") + vexlor::kVersionText + "\n");
    else
        EXPECT_EQ(out.substr(0, std::string(c.out).size()), c.out);
    if (!c.errContains) {
        EXPECT_EQ(err, "");
    } else {
        EXPECT_NE(err.find(c.errContains), std::string::npos) << err;
        EXPECT_EQ(err.find('\n'), err.size() - 1) << "not one line: " << err;
    }
}

// DISPLAY=:9999 names a display that is not there: reaching the window platform would abort (134).
INSTANTIATE_TEST_SUITE_P(
    CommandLines, GuiStart,
    ::testing::Values(
        StartCase{"UnknownOption", "", "--bogus", 2, "", "vexlortool: unknown option '--bogus'"},
        StartCase{"UnknownOptionWithADisplay", "DISPLAY=:9999", "--bogus", 2, "", "unknown option '--bogus'"},
        StartCase{"UnknownShortOption", "DISPLAY=:9999", "-platform offscreen", 2, "", "unknown option '-platform'"},
        StartCase{"Argument", "DISPLAY=:9999", "config.ini", 2, "", "unexpected argument 'config.ini'"},
        StartCase{"NoDisplay", "", "", 1, "", "no display: DISPLAY and WAYLAND_DISPLAY are unset"},
        StartCase{"EmptyDisplay", "DISPLAY= WAYLAND_DISPLAY=", "", 1, "",
                  "no display: DISPLAY and WAYLAND_DISPLAY are unset"},
        StartCase{"VersionWithoutDisplay", "", "--version", 0, "@version", nullptr},
        StartCase{"VersionBeforeAnUnknownOption", "", "--version --bogus", 0, "@version", nullptr},
        StartCase{"HelpWithoutDisplay", "", "--help", 0, "Usage: vexlortool [--version] [--help]\n", nullptr}),
    [](const ::testing::TestParamInfo<StartCase> &param) { return std::string(param.param.name); });

// A platform of its own choosing needs no display: the window opens (and runs until the time-out).
TEST(GuiStartPlatform, ChosenPlatformOpensTheWindowWithoutADisplay) {
    vexlor::test::ScratchDir dir;
    const std::string command = "cd '" + dir.path() + "' && env -i PATH=/usr/bin:/bin HOME='" + dir.path() +
                                "' QT_QPA_PLATFORM=offscreen timeout 3 '" + VEXLOR_BUILD_DIR +
                                "/app/vexlortool' >out.txt 2>err.txt </dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 124) << ReadFile(dir.File("err.txt"));
    EXPECT_EQ(ReadFile(dir.File("out.txt")), "");
}

// The help fits a terminal of 80 columns, as vexlorctl's does.
TEST(GuiStartHelp, FitsEightyColumns) {
    vexlor::test::ScratchDir dir;
    const std::string command = "cd '" + dir.path() + "' && env -i PATH=/usr/bin:/bin '" + VEXLOR_BUILD_DIR +
                                "/app/vexlortool' --help >out.txt 2>err.txt </dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::istringstream help(ReadFile(dir.File("out.txt")));
    int lines = 0;
    for (std::string line; std::getline(help, line); ++lines)
        EXPECT_LE(line.size(), 80u) << line;
    EXPECT_GE(lines, 3);
}

} // namespace

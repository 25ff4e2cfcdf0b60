// Every program answers --version with "<program> <version>" and exit status 0, before it opens a
// port, a pseudo-terminal or a window; the version is the CMake project's one number.
#include "common/version.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// Starts the built programs one by one with --version and compares the exit status and the whole
// standard output with the version constants. Programs() supplies the list, RunProgram() runs a
// command through a pipe, and the test name is derived from the program name. A last test ties the
// version text to its three numbers.
struct Program {
    const char *path; // in the build folder
    const char *name;
};

void PrintTo(const Program &program, std::ostream *os) {
    *os << program.name;
}

struct ProgramRun {
    // Stays -1 when the pipe cannot be opened or the command does not exit normally, so neither
    // can pass for exit status 0.
    int exitCode = -1;
    std::string out;
};

ProgramRun RunProgram(const std::string &command) {
    ProgramRun run;
    std::FILE *pipe = popen((command + " 2>/dev/null </dev/null").c_str(), "r");
    if (!pipe)
        return run;
    char buffer[256];
    std::size_t n;
    // Reads to the end before pclose, as a program still writing would otherwise lose its reader.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append(buffer, n);
    const int status = pclose(pipe);
    if (status != -1 && WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    return run;
}

class VersionOption : public ::testing::TestWithParam<Program> {};

TEST_P(VersionOption, PrintsProgramAndVersionAndExitsZero) {
    const Program &program = GetParam();
    const ProgramRun run =
        RunProgram(std::string("'") + VEXLOR_BUILD_DIR + "/" + program.path + "' --version");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, std::string(program.name) + " " + vexlor::kVersionText + "\n");
}

std::vector<Program> Programs() {
    std::vector<Program> programs{{"cli/vexlorctl", "vexlorctl"}, {"sim/vexlor-sim", "vexlor-sim"}};
#ifdef VEXLOR_HAS_GUI
    // Added only in builds with the GUI; elsewhere there would be no such program to start.
    programs.push_back({"app/vexlortool", "vexlortool"});
#endif
    return programs;
}

INSTANTIATE_TEST_SUITE_P(Programs, VersionOption, ::testing::ValuesIn(Programs()),
                         [](const ::testing::TestParamInfo<Program> &param) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so vexlor-sim becomes vexlor_sim.
                             std::string name = param.param.name;
                             for (char &c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

TEST(Version, IsThreeNumbersOfTheProject) {
    EXPECT_EQ(std::string(vexlor::kVersionText), std::to_string(vexlor::kVersionMajor) + "." +
                                                     std::to_string(vexlor::kVersionMinor) + "." +
                                                     std::to_string(vexlor::kVersionPatch));
}

} // namespace

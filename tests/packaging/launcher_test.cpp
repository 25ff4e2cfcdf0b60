// The desktop entry's launcher starts the GUI in $XDG_CONFIG_HOME/vexlortool/ (made when missing), or
// ~/.config/vexlortool/ when XDG_CONFIG_HOME is unset or relative, and passes the arguments on.
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

// Runs the launcher through a shell with a cleared environment and checks its output, its exit
// status and the folder it leaves behind. Each case sets or omits XDG_CONFIG_HOME, and the program
// started must print its working folder and then its arguments, one a line. A separate test blocks
// the folder with a plain file and expects a failure.
struct LauncherCase {
    const char *name;
    const char *xdgConfigHome;  // nullptr: unset; "@" at the start stands for the scratch folder
    const char *expectedFolder; // below the scratch folder
};

void PrintTo(const LauncherCase &c, std::ostream *os) {
    *os << c.name;
}

// With scratch /tmp/x, "@/config" becomes /tmp/x/config; an empty or relative text passes through
// unchanged, as those cases need.
std::string Expand(const std::string &text, const std::string &scratch) {
    return !text.empty() && text[0] == '@' ? scratch + text.substr(1) : text;
}

class MenuLauncher : public ::testing::TestWithParam<LauncherCase> {};

TEST_P(MenuLauncher, StartsTheProgramInTheSettingsFolder) {
    const LauncherCase &c = GetParam();
    vexlor::test::ScratchDir dir;
    std::string command = "env -i PATH=/usr/bin:/bin HOME='" + dir.File("home") + "'";
    // nullptr leaves the variable unset, while "" still sets it to an empty value; these are two
    // separate cases.
    if (c.xdgConfigHome)
        command += " XDG_CONFIG_HOME='" + Expand(c.xdgConfigHome, dir.path()) + "'";
    // The quoted argument holds a space, so a launcher that split its arguments would print an
    // extra line. Error output joins the pipe and would break the exact comparison too.
    command += std::string(" '") + VEXLOR_TEST_LAUNCHER + "' 'one arg' two 2>&1";
    std::FILE *pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[512];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    const std::string folder = dir.path() + c.expectedFolder;
    EXPECT_EQ(out, folder + "\none arg\ntwo\n");
    struct stat st {};
    EXPECT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

INSTANTIATE_TEST_SUITE_P(
    Environments, MenuLauncher,
    ::testing::Values(LauncherCase{"XdgConfigHome", "@/config", "/config/vexlortool"},
                      LauncherCase{"Unset", nullptr, "/home/.config/vexlortool"},
                      LauncherCase{"Empty", "", "/home/.config/vexlortool"},
                      LauncherCase{"Relative", "relative/config", "/home/.config/vexlortool"}),
    [](const ::testing::TestParamInfo<LauncherCase> &param) { return std::string(param.param.name); });

TEST(MenuLauncherFailure, EndsWithAFailureWhenTheFolderCannotBeMade) {
    vexlor::test::ScratchDir dir;
    // A file where the settings folder's parent should be.
    std::FILE *f = std::fopen(dir.File("config").c_str(), "w");
    ASSERT_NE(f, nullptr);
    // The empty file stays behind, so no folder can be made below that path.
    std::fclose(f);
    const std::string command = "env -i PATH=/usr/bin:/bin HOME=/nonexistent XDG_CONFIG_HOME='" +
                                dir.File("config") + "' '" + VEXLOR_TEST_LAUNCHER + "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
}

} // namespace

// The manual and the completions stand alone and stay true: every command and option of the program's
// help is in the man page and in the zsh completion, the man page renders without warnings and has the
// sections a technician looks for, and bash completes option values without opening a device.
#include "tests/support/cli_process.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace vexlor::test {
namespace {

// The build folder of the vexlorctl under test (BUILD/cli/vexlorctl), where the man page is made.
std::string BuildDir() {
    // One parent_path drops the program's name, the second the cli folder. If the program is built
    // at another depth, the man page is no longer found.
    return std::filesystem::path(CliProcess::ExecutablePath()).parent_path().parent_path().string();
}

// The man page's text with the font changes and the escaped hyphens of roff undone.
std::string ManualText() {
    const std::string source = ReadWholeFile(BuildDir() + "/packaging/man/vexlorctl.1");
    // \fB\-\-port\fR becomes --port, so options can be searched for as they are typed. Macros such
    // as .B at the start of a line stay, and the tests below rely on them.
    return std::regex_replace(std::regex_replace(source, std::regex(R"(\\f[BIRP])"), ""),
                              std::regex(R"(\\-)"), "-");
}

// The commands the help lists (raw's as "raw read"), each with the long and short options of its help.
struct Command {
    // The words as typed after the program's name, with one space between them.
    std::string path;
    // One name per element: "-p,--port" in the help gives "-p" and "--port".
    std::vector<std::string> options;
};

// The first word of each entry below the headings that end with the given text. "  read   Text"
// gives "read": the blank after it is at 6, less the 2 of the indent is 4 characters. If several
// headings match, their entries are joined in one list.
std::vector<std::string> Section(const std::string &help, const std::string &heading) {
    std::vector<std::string> lines;
    std::istringstream in(help);
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        // A line that starts in the first column opens or closes the section; an empty line leaves
        // the state as it is, so blank lines inside a section do no harm.
        if (!line.empty() && line[0] != ' ')
            inside = line.size() >= heading.size() &&
                     line.compare(line.size() - heading.size(), heading.size(), heading) == 0;
        else if (inside && line.size() > 2 && line[2] != ' ')
            lines.push_back(line.substr(2, line.find(' ', 2) - 2));
    }
    return lines;
}

// Reads the commands from the program itself, so a new command is checked without a change here.
// Of the commands, raw is the one whose subcommands are followed; another group would need its own
// loop.
std::vector<Command> Commands(CliProcess &cli) {
    std::vector<Command> commands;
    std::vector<std::string> paths = Section(cli.Run({"--help"}).out, "Subcommands:");
    for (const std::string &raw : Section(cli.Run({"help", "raw"}).out, "Subcommands:"))
        paths.push_back("raw " + raw);
    for (const std::string &path : paths) {
        // The path is split again because each word must be an argument of its own: "raw read" is
        // asked for as help raw read.
        std::vector<std::string> args{"help"};
        std::istringstream words(path);
        for (std::string word; words >> word;)
            args.push_back(word);
        Command command{path, {}};
        // Without its first letter the heading matches both "Options:" and one that ends in
        // "options:".
        for (const std::string &names : Section(cli.Run(args).out, "ptions:")) {
            std::istringstream split(names);
            for (std::string name; std::getline(split, name, ',');)
                command.options.push_back(name);
        }
        commands.push_back(command);
    }
    return commands;
}

class ManualTest : public ::testing::Test {
  protected:
    // Section takes an entry's names from a single line, so the help is asked for at a great
    // width.
    void SetUp() override { cli.SetEnv("COLUMNS", "1000"); }
    // Declared before cli, which is constructed from it; members are initialised in the order of
    // declaration.
    ScratchDir dir;
    CliProcess cli{dir};
};

TEST_F(ManualTest, EveryCommandAndOptionIsInTheManPageAndTheZshCompletion) {
    const std::string manual = ManualText();
    ASSERT_FALSE(manual.empty()) << "no man page in " << BuildDir();
    // The zsh completion comes from the source tree, the man page from the build folder.
    const std::string zsh =
        ReadWholeFile(std::string(VEXLOR_SOURCE_DIR) + "/packaging/completion/_vexlorctl");
    const std::vector<Command> commands = Commands(cli);
    // If the help were misread, the list would be short or empty and the loop below would pass
    // with little or nothing checked.
    ASSERT_GT(commands.size(), 20u);
    for (const Command &c : commands) {
        // The command must begin a line, bare or after .B; a mention within a sentence does not
        // count as its entry.
        EXPECT_TRUE(manual.find("\n" + c.path) != std::string::npos ||
                    manual.find("\n.B " + c.path) != std::string::npos)
            << "the manual has no entry for " << c.path;
        // For "raw read" this is "read". For a single word rfind gives npos, and npos + 1 wraps to
        // 0, so the whole path is taken.
        const std::string last = c.path.substr(c.path.rfind(' ') + 1);
        EXPECT_NE(zsh.find(last), std::string::npos) << "zsh completion lacks " << c.path;
        for (const std::string &option : c.options) {
            // Searched in the whole text, not just in the entry of this command.
            EXPECT_NE(manual.find(option), std::string::npos) << c.path << " " << option;
            EXPECT_NE(zsh.find(option), std::string::npos)
                << "zsh completion lacks " << c.path << " " << option;
        }
    }
}

TEST_F(ManualTest, HasTheSectionsAndFactsATechnicianLooksFor) {
    const std::string manual = ManualText();
    // The texts are compared after ManualText has restored the hyphens but kept the macros, hence
    // ".SH FILES" beside "--no-backup". An example has to stand on one line of the source to be
    // found.
    for (const char *text :
         {".SH EXAMPLES", ".SH EXIT STATUS", ".SH ENVIRONMENT", ".SH FILES", "VEXLOR_PORT", "VEXLOR_BAUD",
          "VEXLOR_SLAVE", "--no-backup", "--format", "--change-address", ".B 130", ".B 143",
          "could not be written", "vexlortool/backups/", "vexlortool/ports/COMn", "config.ini",
          "-s 1-8 save drive.json", "scan", "compare drive2.json"})
        EXPECT_NE(manual.find(text), std::string::npos) << text;
}

TEST_F(ManualTest, RendersWithoutWarnings) {
    // A machine without groff skips the test instead of failing it.
    if (std::system("command -v groff >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no groff";
    const std::string page = BuildDir() + "/packaging/man/vexlorctl.1";
    const std::string err = dir.File("groff-err");
    // -ww turns on all warnings and -z drops the rendered page. groff can warn and still exit with
    // 0, so its standard error must be empty as well.
    EXPECT_EQ(std::system(("LC_ALL=C.UTF-8 groff -k -man -Tutf8 -ww -z " + page + " 2>" + err).c_str()), 0);
    EXPECT_EQ(ReadWholeFile(err), "");
}

// What bash offers for the last word, with vexlorctl of this build on the PATH and a port folder of the
// test's own: no device of this machine is looked at.
std::vector<std::string> BashOffers(const ScratchDir &dir, const std::string &line) {
    const std::string script = dir.File("complete.sh");
    const std::string out = dir.File("offers");
    {
        // The block closes the stream, so the script is written out before bash reads it.
        std::ofstream s(script);
        // Does by hand what bash does on a Tab: fills COMP_WORDS and COMP_CWORD, calls the
        // function and prints COMPREPLY, one offer per line. read drops a trailing blank, so for
        // "vexlorctl --format " an empty third word is added and COMP_CWORD is 2; for "vexlorctl
        // st" it is 1.
        s << "source '" << VEXLOR_SOURCE_DIR << "/packaging/completion/vexlorctl'\n"
          << "read -ra COMP_WORDS <<<\"$1\"\n"
          << "[[ $1 == *\" \" ]] && COMP_WORDS+=(\"\")\n"
          << "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
          << "_vexlorctl\n"
          << "printf '%s\\n' \"${COMPREPLY[@]}\"\n";
    }
    // The folder of this build comes first on the PATH, ahead of an installed vexlorctl. The line
    // is put between single quotes, so it must not contain one itself.
    const std::string command = "PATH='" +
                                std::filesystem::path(CliProcess::ExecutablePath()).parent_path().string() +
                                ":'\"$PATH\" VEXLOR_PORTS_DIR='" + dir.File("ports") + "' VEXLOR_DEV_DIR='" +
                                dir.File("dev") + "' bash '" + script + "' '" + line + "' >'" + out + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<std::string> offers;
    std::istringstream in(ReadWholeFile(out));
    // With no offers printf still prints one empty line, so the result is then a single empty
    // word, which matches no expected one.
    for (std::string word; std::getline(in, word);)
        offers.push_back(word);
    return offers;
}

TEST_F(ManualTest, BashCompletesCommandsOptionsAndValues) {
    std::filesystem::create_directories(dir.File("ports"));
    std::filesystem::create_directories(dir.File("dev"));
    // The name of the link is what the "-p CO" case expects to be offered.
    std::filesystem::create_symlink("/dev/null", dir.File("ports/COM4"));
    const struct {
        const char *line;
        // Words that must be among the offers; further offers do not fail the case.
        std::set<std::string> expected;
    } cases[] = {
        {"vexlorctl st", {"status", "stop"}},
        {"vexlorctl --po", {"--port"}},
        {"vexlorctl status --w", {"--watch"}},
        {"vexlorctl --format ", {"text", "json", "csv"}},
        {"vexlorctl read --format j", {"json"}},
        {"vexlorctl -p CO", {"COM4"}},
        {"vexlorctl --port COM4 raw w", {"write", "write16", "write32"}},
        {"vexlorctl -p COM4 -b 96", {"9600"}},
        {"vexlorctl help sc", {"scan"}},
    };
    for (const auto &c : cases) {
        const std::vector<std::string> offers = BashOffers(dir, c.line);
        for (const std::string &word : c.expected)
            EXPECT_NE(std::find(offers.begin(), offers.end(), word), offers.end())
                << c.line << " -> " << word;
    }
}

TEST_F(ManualTest, ZshCompletionIsValidZsh) {
    if (std::system("command -v zsh >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no zsh (scripts/deps.sh test installs it)";
    // -n makes zsh parse the file without running it, so this finds errors of syntax and not wrong
    // offers.
    EXPECT_EQ(
        std::system(
            ("zsh -n '" + std::string(VEXLOR_SOURCE_DIR) + "/packaging/completion/_vexlorctl'").c_str()),
        0);
}

} // namespace
} // namespace vexlor::test

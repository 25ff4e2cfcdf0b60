// Parameter files and backups that cannot mislead, run as a separate process against the simulator:
// a backup names its line in its file name and in a "port" field; save and compare warn when a file
// comes from another line or slave; a key given twice and a text that is no JSON are refused with
// nothing sent; a temporary file left by a killed run goes at the next backup.
#include "tests/support/cli_process.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <fstream>
#include <regex>

namespace vexlor {
namespace {

using nlohmann::json;
using test::CliRun;

// The files of a folder by name, hidden ones too.
std::vector<std::string> NamesIn(const std::string &folder) {
    std::vector<std::string> out;
    if (DIR *d = opendir(folder.c_str())) {
        while (const dirent *e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                out.push_back(e->d_name);
        closedir(d);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// "/dev/pts/7" as a backup's name shows it.
std::string NamePart(const std::string &device) {
    return std::regex_replace(device.substr(1), std::regex("/"), "_");
}

class FileOriginTest : public ::testing::Test {
  protected:
    json ReadJson(const std::string &port) {
        const CliRun read = cli.Run({"--port", port, "read", "--json"});
        EXPECT_EQ(read.exitCode, 0) << read.err;
        return json::parse(read.out, nullptr, false);
    }

    std::string Write(const std::string &name, const std::string &text) {
        std::ofstream(dir.File(name)) << text;
        return dir.File(name);
    }

    long Requests(test::SimProcess &s) { return test::SimCounter(s.Command("stats"), "requests"); }

    std::string BackupFolder() const { return dir.File("state/vexlortool/backups"); }

    test::ScratchDir dir;
    test::SimProcess a{{"--state", dir.File("flash-a.txt")}};
    test::SimProcess b{{"--state", dir.File("flash-b.txt")}};
    test::CliProcess cli{dir};
};

// The same slave on two lines: the two backups differ by their line, and each file names it.
TEST_F(FileOriginTest, BackupsOfOneSlaveOnTwoLinesNameTheirLines) {
    const std::string file = Write("form.json", ReadJson(a.devicePath()).dump(2));
    const CliRun save = cli.Run({"--port", a.devicePath() + "," + b.devicePath(), "--slave", "1", "save", file});
    ASSERT_EQ(save.exitCode, 0) << save.out << save.err;
    const std::vector<std::string> backups = NamesIn(BackupFolder());
    ASSERT_EQ(backups.size(), 2u);
    for (const test::SimProcess *sim : {&a, &b}) {
        const std::regex name("slave1-" + NamePart(sim->devicePath()) + R"(-\d{8}T\d{6}Z\.json)");
        const auto it = std::find_if(backups.begin(), backups.end(),
                                     [&](const std::string &n) { return std::regex_match(n, name); });
        ASSERT_NE(it, backups.end()) << sim->devicePath();
        const json backup = json::parse(test::ReadWholeFile(BackupFolder() + "/" + *it), nullptr, false);
        EXPECT_EQ(backup["port"], sim->devicePath());
        EXPECT_EQ(backup["slave"], 1);
    }
    // The file came from line a: the save to line b says so, the one to line a does not.
    EXPECT_NE(save.err.find("warning: " + file + " was read on " + a.devicePath() + ", not on " +
                            b.devicePath() + ": it may hold another drive's parameters\n"),
              std::string::npos)
        << save.err;
    EXPECT_EQ(save.err.find("not on " + a.devicePath() + ":"), std::string::npos) << save.err;
}

TEST_F(FileOriginTest, CompareWarnsOfAnotherLineOrSlave) {
    json read = ReadJson(a.devicePath());
    const std::string here = Write("here.json", read.dump(2));
    const CliRun same = cli.Run({"--port", a.devicePath(), "compare", here});
    EXPECT_EQ(same.exitCode, 0) << same.err;
    EXPECT_EQ(same.err, "");

    const CliRun otherLine = cli.Run({"--port", b.devicePath(), "compare", here});
    EXPECT_EQ(otherLine.exitCode, 0) << otherLine.err; // the same parameters: only the warning
    EXPECT_EQ(otherLine.err, "warning: " + here + " was read on " + a.devicePath() + ", not on " +
                                 b.devicePath() + ": it may hold another drive's parameters\n");

    read["slave"] = 3;
    const std::string other = Write("other.json", read.dump(2));
    const CliRun both = cli.Run({"--port", b.devicePath(), "compare", other});
    EXPECT_EQ(both.err, "warning: " + other + " was read from slave 3 on " + a.devicePath() +
                            ", not from slave 1 on " + b.devicePath() +
                            ": it may hold another drive's parameters\n");
    read.erase("port"); // a file that does not name its line: only the slave is checked
    const CliRun slaveOnly = cli.Run({"--port", a.devicePath(), "compare", "-"}, Write("s.json", read.dump()));
    EXPECT_EQ(slaveOnly.err,
              "warning: the file was read from slave 3, not from slave 1: it may hold another drive's "
              "parameters\n");
}

struct RefusedText {
    const char *name;
    const char *text;
    const char *error; // after "error: 'FILE' " or "error: FILE: "
};

class RefusedFileTest : public FileOriginTest, public ::testing::WithParamInterface<RefusedText> {};

// A file that JSON would read with a value quietly dropped, or not at all: exit 2, nothing sent.
TEST_P(RefusedFileTest, ExitsTwoAndSendsNothing) {
    std::string text = test::ReadWholeFile(Write("good.json", ReadJson(a.devicePath()).dump(2)));
    text.insert(text.find('{') + 1, GetParam().text);
    const std::string path = Write("bad.json", text);
    const long before = Requests(a);
    for (const char *command : {"save", "compare"}) {
        const CliRun run = cli.Run({"--port", a.devicePath(), command, path});
        EXPECT_EQ(run.exitCode, 2) << command;
        EXPECT_TRUE(std::regex_search(run.err, std::regex(GetParam().error))) << command << ": " << run.err;
    }
    EXPECT_EQ(Requests(a), before);
    EXPECT_TRUE(NamesIn(BackupFolder()).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RefusedFileTest,
    ::testing::Values(
        RefusedText{"DuplicateKey", "\n  \"indexer\": \"32\",",
                    R"(error: \S+bad\.json: field 'indexer' is given twice\n(.|\n)*1 problem; nothing was sent\n)"},
        RefusedText{"SyntaxError", "\n  \"indexer\" \"32\",",
                    R"(error: '\S+bad\.json' is not valid JSON: line 2, column 16: syntax error while parsing )"
                    R"(object separator - unexpected string literal; expected ':'\n)"}),
    [](const ::testing::TestParamInfo<RefusedText> &p) { return std::string(p.param.name); });

// A run killed while writing a backup leaves a hidden temporary file: the next backup removes it once
// it is older than a minute.
TEST_F(FileOriginTest, TheNextBackupRemovesALeftoverTemporaryFile) {
    const std::string file = Write("form.json", ReadJson(a.devicePath()).dump(2));
    ASSERT_EQ(::mkdir(dir.File("state").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(dir.File("state/vexlortool").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(BackupFolder().c_str(), 0700), 0);
    const std::string leftover = BackupFolder() + "/.backup-Qw3rTy";
    std::ofstream(leftover) << "{\"formatVersion\": 2, \"sla";
    const timespec old[2] = {{std::time(nullptr) - 300, 0}, {std::time(nullptr) - 300, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, leftover.c_str(), old, 0), 0);
    const CliRun save = cli.Run({"--port", a.devicePath(), "save", file});
    ASSERT_EQ(save.exitCode, 0) << save.err;
    const std::vector<std::string> names = NamesIn(BackupFolder());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(std::regex_match(names[0], std::regex(R"(slave1-dev_pts_\d+-\d{8}T\d{6}Z\.json)"))) << names[0];
}

} // namespace
} // namespace vexlor

// vexlorctl for many drives, run as a separate process against the drive simulator (at slave address 2):
// parameter files through read, save and compare; files refused whole; backups; slave lists; scan; the
// traffic log.
#include "tests/support/cli_process.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <dirent.h>

#include <fstream>
#include <regex>

namespace vexlor {
namespace {

using nlohmann::json;
using test::CliRun;

std::vector<std::string> FilesIn(const std::string &folder) {
    std::vector<std::string> out;
    if (DIR *d = opendir(folder.c_str())) {
        while (const dirent *e = readdir(d))
            if (e->d_name[0] != '.')
                out.push_back(folder + "/" + e->d_name);
        closedir(d);
    }
    return out;
}

class FleetTest : public ::testing::Test {
  protected:
    CliRun Run(std::vector<std::string> command, const std::string &slave = "2") {
        std::vector<std::string> args{"--port", sim.devicePath(), "--slave", slave};
        args.insert(args.end(), command.begin(), command.end());
        return cli.Run(args);
    }

    long SimRequests() { return test::SimCounter(sim.Command("stats"), "requests"); }

    // The drive's parameters as `read --json` gives them.
    json ReadDrive() {
        const CliRun read = Run({"read", "--json"});
        EXPECT_EQ(read.exitCode, 0) << read.err;
        return json::parse(read.out, nullptr, false);
    }

    std::string WriteJson(const std::string &name, const json &value) {
        std::ofstream(dir.File(name)) << value.dump(2);
        return dir.File(name);
    }

    std::string BackupFolder() const { return dir.File("state/vexlortool/backups"); }

    static json WithoutReadTime(json file) {
        file.erase("readAt");
        return file;
    }

    test::ScratchDir dir;
    test::SimProcess sim{{"--state", dir.File("flash.txt"), "--slave", "2"}};
    test::CliProcess cli{dir};
};

TEST_F(FleetTest, ReadSaveCompareRoundTripWithABackupOfWhatTheDriveHeld) {
    const json original = ReadDrive();
    EXPECT_EQ(original["formatVersion"], 2);
    EXPECT_EQ(original["slave"], 2);
    EXPECT_TRUE(std::regex_match(original["readAt"].get<std::string>(),
                                 std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")))
        << original["readAt"];
    const std::string originalFile = WriteJson("original.json", original);
    const CliRun same = Run({"compare", originalFile});
    EXPECT_EQ(same.exitCode, 0) << same.out << same.err;
    EXPECT_EQ(same.out, "no differences\n");

    json edited = original;
    edited["runRpm"] = "250";
    edited["workMode"]["reverseDirection"] = true;
    const std::string editedFile = WriteJson("edited.json", edited);
    const CliRun save = Run({"save", editedFile});
    ASSERT_EQ(save.exitCode, 0) << save.err;
    const auto backupAt = save.out.find("backup: " + BackupFolder() + "/slave2-");
    ASSERT_NE(backupAt, std::string::npos) << save.out;
    EXPECT_LT(backupAt, save.out.find("[1/12] device address")) << save.out;

    // The backup holds what the drive held before the save.
    const std::vector<std::string> backups = FilesIn(BackupFolder());
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_NE(save.out.find(backups[0] + "\n"), std::string::npos) << save.out;
    const json backup = json::parse(test::ReadWholeFile(backups[0]), nullptr, false);
    EXPECT_EQ(WithoutReadTime(backup), WithoutReadTime(original));

    // "250" is the 250.0 the drive shows now; the original file now differs in two fields.
    const CliRun after = Run({"compare", editedFile});
    EXPECT_EQ(after.exitCode, 0) << after.out << after.err;
    const CliRun before = Run({"compare", originalFile});
    EXPECT_EQ(before.exitCode, 1);
    EXPECT_TRUE(std::regex_search(before.out, std::regex(R"(\nrunRpm +250\.0 +120\.0\n)"))) << before.out;
    EXPECT_TRUE(std::regex_search(before.out, std::regex(R"(\nworkMode\.reverseDirection +true +false\n)")))
        << before.out;
    EXPECT_NE(before.out.find("2 fields differ\n"), std::string::npos) << before.out;
}

TEST_F(FleetTest, FileWithThreeBadValuesIsRefusedWholeAndNothingIsSent) {
    json file = ReadDrive();
    file["indexer"] = "3";
    file["driveBaud"] = "115200";
    file["runRpm"] = "fast";
    const std::string path = WriteJson("bad.json", file);
    const long before = SimRequests();
    const CliRun save = Run({"save", path});
    EXPECT_EQ(save.exitCode, 2);
    EXPECT_NE(save.err.find("error: " + path + ": field 'runRpm': 'fast' is not a decimal number\n"),
              std::string::npos)
        << save.err;
    EXPECT_NE(save.err.find("field 'indexer': '3' refused: Indexer Must:1 2 4 8 16 32 64 128\n"),
              std::string::npos)
        << save.err;
    EXPECT_NE(
        save.err.find("field 'driveBaud': '115200' refused: baud rate Must:2400 4800 9600 19200 38400\n"),
        std::string::npos)
        << save.err;
    EXPECT_NE(save.err.find("3 problems; nothing was sent"), std::string::npos) << save.err;
    EXPECT_EQ(SimRequests(), before);
    EXPECT_TRUE(FilesIn(BackupFolder()).empty());
}

TEST_F(FleetTest, FileWithoutVersionComparesAsTheCurrentReadWroteIt) {
    json file = ReadDrive();
    file.erase("formatVersion");
    file.erase("slave");
    file.erase("readAt");
    file["runRpm"] = 120; // a number, as a hand-written file may give it
    const CliRun run = Run({"compare", WriteJson("legacy.json", file)});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
}

TEST_F(FleetTest, CompareWithASilentDriveFailsWithTheStatus) {
    const std::string path = WriteJson("file.json", ReadDrive());
    ASSERT_EQ(sim.Command("silent:count=1").rfind("ok", 0), 0u);
    const CliRun run = Run({"compare", path});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("read of registers 3000-3003 failed: status 1"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
}

TEST_F(FleetTest, BackupThatCannotBeReadStopsTheChangeUnlessNoBackup) {
    ASSERT_EQ(sim.Command("silent:count=1").rfind("ok", 0), 0u);
    const long before = SimRequests();
    const CliRun refused = Run({"defaults"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("no backup: the drive did not answer every parameter block; nothing was "
                               "changed (--no-backup goes on"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(SimRequests(), before + 1); // the silent first block of the backup ends it, no command
    EXPECT_TRUE(FilesIn(BackupFolder()).empty());

    const CliRun forced = Run({"defaults", "--no-backup"});
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    EXPECT_EQ(forced.out.find("backup:"), std::string::npos) << forced.out;
    EXPECT_EQ(SimRequests(), before + 2);
    EXPECT_TRUE(FilesIn(BackupFolder()).empty());
}

TEST_F(FleetTest, SlaveListRunsEachAddressAndEndsWithATable) {
    const CliRun run = Run({"raw", "read", "3001", "1"}, "1-3");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.out.find("--- slave 1 ---\n--- slave 2 ---\n3001 = 16 (0x0010)\n--- slave 3 ---\n"),
              std::string::npos)
        << run.out;
    EXPECT_TRUE(std::regex_search(run.out, std::regex(R"(\nADDRESS +RESULT +MESSAGE\n)"))) << run.out;
    EXPECT_TRUE(std::regex_search(run.out, std::regex(R"(\n1 +failed +read failed: status 1 )"))) << run.out;
    EXPECT_TRUE(std::regex_search(run.out, std::regex(R"(\n2 +ok +\n)"))) << run.out;
    EXPECT_TRUE(std::regex_search(run.out, std::regex(R"(\n3 +failed +read failed: status 1 )"))) << run.out;
    EXPECT_NE(run.out.find("2 of 3 drives failed\n"), std::string::npos) << run.out;
}

TEST_F(FleetTest, BadSlaveListsAreRefusedBeforeAnythingIsSent) {
    const long before = SimRequests();
    for (const char *list : {"1-", "3-1", "1,,2", "1,300", "2,2"}) {
        const CliRun run = Run({"raw", "read", "3001", "1"}, list);
        EXPECT_EQ(run.exitCode, 2) << list;
        EXPECT_NE(run.err.find("error: --slave: "), std::string::npos) << list << ": " << run.err;
    }
    EXPECT_EQ(Run({"status", "--watch", "100"}, "1,2").exitCode, 2);
    EXPECT_EQ(Run({"read", "--json"}, "1-3").exitCode, 2);
    EXPECT_EQ(SimRequests(), before);
}

TEST_F(FleetTest, ScanFindsTheDriveAmongAnAddressRange) {
    const CliRun run = Run({"scan", "--baud", "9600", "--slave", "1-4", "--timeout", "50"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(std::regex_search(run.out, std::regex(R"(^BAUD +ADDRESS +SUBDIVISION +DRIVE BAUD)")))
        << run.out;
    EXPECT_TRUE(std::regex_search(run.out, std::regex(R"(\n9600 +2 +16 +9600\n)"))) << run.out;
    EXPECT_EQ(run.out.find('\r'), std::string::npos) << "no progress bar into a file";
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 2) << run.out;

    const CliRun none = Run({"scan", "--baud", "9600", "--slave", "3-4", "--timeout", "50"});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(none.err.find("no drive answered (2 probes): check the drive's power and the wiring"),
              std::string::npos)
        << none.err;
    EXPECT_NE(none.err.find("(--baud)"), std::string::npos) << "says what to widen: " << none.err;
}

TEST_F(FleetTest, LogDecodesAnExceptionReply) {
    const std::string log = dir.File("line.log");
    const CliRun run = Run({"--log", log, "raw", "read", "5000", "1"});
    EXPECT_EQ(run.exitCode, 1);
    const std::string text = test::ReadWholeFile(log);
    const std::string ts = R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z )";
    EXPECT_TRUE(std::regex_search(text, std::regex(ts + "open " + sim.devicePath() + " at 9600 bit/s\n")))
        << text;
    EXPECT_TRUE(std::regex_search(
        text, std::regex(ts + R"(> 02 03 13 88 00 01 [0-9a-f]{2} [0-9a-f]{2} \| slave 2, 03 read holding )"
                              R"(registers, first 5000, count 1, CRC good\n)")))
        << text;
    EXPECT_TRUE(std::regex_search(
        text, std::regex(ts + R"(< 02 83 02 [0-9a-f]{2} [0-9a-f]{2} \| slave 2, exception to 03: code 02 )"
                              R"(illegal data address, CRC good\n)")))
        << text;
    EXPECT_TRUE(std::regex_search(text, std::regex(ts + "close\n$"))) << text;

    // Appended: a second command adds its lines after the first one's.
    EXPECT_EQ(Run({"--log", log, "raw", "read", "3001", "1"}).exitCode, 0);
    const std::string more = test::ReadWholeFile(log);
    EXPECT_EQ(more.rfind(text, 0), 0u);
    EXPECT_NE(more.find("3001=16, CRC good\n", text.size()), std::string::npos) << more;
}

} // namespace
} // namespace vexlor

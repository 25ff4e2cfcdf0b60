// The backup and the compare of a drive against the simulator: a file only when every block answered,
// naming its slave and its line; a compare that holds a list's drives to their own addresses; and the
// parameter file read from disk: size limit, folders, syntax and field problems.
#include "commission/drive_backup.h"
#include "commission/form_compare.h"
#include "commission/parameter_file.h"
#include "tests/drive/recording_reporter.h"
#include "tests/support/cli_process.h"
#include "tests/support/pty_line_test.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_process.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace vexlor {
namespace {

// Each test gets a scratch folder, a simulator process and a line of its own. SetUp opens the line
// on the simulator's device path and TearDown closes its slot, so a drive silenced or a file
// written in one test cannot reach the next.
class DriveBackupTest : public ::testing::Test {
  protected:
    void SetUp() override { test::OpenFreshLine(line, sim.devicePath()); }
    void TearDown() override { ClosePort(line.slot); }

    test::ScratchDir dir;
    // Must stay below dir: members are built in declaration order and this initialiser already
    // calls dir.File(). On the way out the simulator goes first, then the folder that holds its
    // state file.
    test::SimProcess sim{{"--state", dir.File("flash.txt")}};
    ModbusLine line;
    test::RecordingReporter reporter;
};

TEST_F(DriveBackupTest, WritesTheFileOfAGoodReadNamingSlaveAndLine) {
    // "COM7" is only a label here, since the line really open is the simulator's device path. The
    // file name and info.port below can therefore only have it from this argument.
    const DriveBackup backup = BackUpDrive({line, 1}, "COM7", reporter, dir.File("backups"));
    ASSERT_TRUE(backup.read);
    ASSERT_FALSE(backup.path.empty()) << backup.error;
    // rfind with position 0 matches at the start alone, so this is a "starts with" check that
    // leaves the rest of the name open.
    EXPECT_EQ(backup.path.rfind(dir.File("backups/slave1-COM7-"), 0), 0u) << backup.path;
    ParameterForm form;
    ParameterFileInfo info;
    const ParameterFileLoad load =
        LoadParameterFileText(test::ReadWholeFile(backup.path), ValueChecks::kSave, form, info);
    EXPECT_TRUE(load.ok()) << load.syntaxError;
    EXPECT_EQ(info.port, "COM7");
    EXPECT_EQ(info.slave, 1);
    EXPECT_TRUE(info.registers);
}

TEST_F(DriveBackupTest, WritesNothingWhenABlockDoesNotAnswer) {
    // The simulator has to accept the command, otherwise the drive would answer and the checks
    // below would test an ordinary read.
    ASSERT_EQ(sim.Command("silent:count=1").rfind("ok", 0), 0u);
    const DriveBackup backup = BackUpDrive({line, 1}, "COM7", reporter, dir.File("backups"));
    EXPECT_FALSE(backup.read);
    EXPECT_EQ(backup.blocks[0].status, kStatusNoReply);
    EXPECT_TRUE(backup.path.empty());
    EXPECT_TRUE(ListBackups(dir.File("backups")).empty());
}

// The drive's own backup compared with the drive: equal; one changed field, and an address that only
// counts for one drive.
TEST_F(DriveBackupTest, ComparesTheDriveWithAFile) {
    const DriveBackup backup = BackUpDrive({line, 1}, "COM7", reporter, dir.File("backups"));
    ASSERT_FALSE(backup.path.empty()) << backup.error;
    ParameterForm file;
    ParameterFileInfo info;
    ASSERT_TRUE(
        LoadParameterFileText(test::ReadWholeFile(backup.path), ValueChecks::kStructure, file, info).ok());

    // Compared before the form is edited, so the differences found further down can come only from
    // the two edits.
    DriveComparison same =
        CompareDriveWithFile({line, 1}, reporter, file, info.registers, ComparedAddress::kFiles);
    ASSERT_TRUE(same.read);
    EXPECT_TRUE(same.differences.empty());

    file.Text(ParameterId::kDeviceAddr) = "5";
    file.Text(ParameterId::kRunRpm) = "61.5";
    const DriveComparison one =
        CompareDriveWithFile({line, 1}, reporter, file, info.registers, ComparedAddress::kFiles);
    // The size is asserted before indexing. The order counts too: deviceAddr (drive 1, file 5)
    // comes before runRpm.
    ASSERT_EQ(one.differences.size(), 2u);
    EXPECT_EQ(one.differences[0].field, "deviceAddr");
    EXPECT_EQ(one.differences[0].driveValue, "1");
    EXPECT_EQ(one.differences[0].fileValue, "5");
    EXPECT_EQ(one.differences[1].field, "runRpm");
    EXPECT_EQ(one.differences[1].fileValue, "61.5");

    // Same edited form, other address rule: the 5 against 1 in deviceAddr no longer counts, which
    // leaves one of the two differences.
    const DriveComparison listed =
        CompareDriveWithFile({line, 1}, reporter, file, info.registers, ComparedAddress::kDrivesOwn);
    ASSERT_EQ(listed.differences.size(), 1u);
    EXPECT_EQ(listed.differences[0].field, "runRpm");
}

TEST_F(DriveBackupTest, CompareOfASilentDriveReadsOneBlockAndComparesNothing) {
    ASSERT_EQ(sim.Command("silent:count=1").rfind("ok", 0), 0u);
    const DriveComparison comparison =
        CompareDriveWithFile({line, 1}, reporter, ParameterForm{}, std::nullopt, ComparedAddress::kFiles);
    EXPECT_FALSE(comparison.read);
    EXPECT_EQ(comparison.blocks[0].status, kStatusNoReply);
    // The second block was not even sent: the first missing reply ends the read.
    EXPECT_EQ(comparison.blocks[1].status, kStatusNotSent);
    EXPECT_TRUE(comparison.differences.empty());
}

TEST(ParameterFileRead, RefusesFoldersMissingAndOversizedFiles) {
    test::ScratchDir dir;
    std::string text, error;
    EXPECT_FALSE(ReadParameterFileText(dir.path(), text, error));
    EXPECT_EQ(error, "'" + dir.path() + "' is a folder, not a parameter file");
    EXPECT_FALSE(ReadParameterFileText(dir.File("none.json"), text, error));
    EXPECT_EQ(error, "cannot read '" + dir.File("none.json") + "': No such file or directory");
    // One byte over the limit is the smallest input that has to be refused.
    std::istringstream big(std::string(kMaxParameterFileBytes + 1, ' '));
    text.clear();
    EXPECT_FALSE(ReadParameterFileText(big, "-", text, error));
    EXPECT_EQ(error, "'-' is larger than 1 MiB: no parameter file");
    EXPECT_LE(text.size(), kMaxParameterFileBytes + 1);
}

TEST(ParameterFileRead, LoadTellsASyntaxErrorFromFieldProblems) {
    ParameterForm form;
    ParameterFileInfo info;
    const ParameterFileLoad broken = LoadParameterFileText("{\"indexer\" 1}", ValueChecks::kSave, form, info);
    // Column 12 is the 1: the brace is column 1, "indexer" with its quotes takes 2 to 10, the
    // space is 11, and a colon was due.
    EXPECT_EQ(broken.syntaxError.rfind("line 1, column 12: ", 0), 0u) << broken.syntaxError;
    EXPECT_FALSE(broken.ok());
    // A repeated key is still well-formed text, so it lands in problems and leaves syntaxError
    // empty.
    const ParameterFileLoad twice =
        LoadParameterFileText("{\"indexer\": \"16\", \"indexer\": \"32\"}", ValueChecks::kSave, form, info);
    EXPECT_TRUE(twice.syntaxError.empty());
    ASSERT_FALSE(twice.problems.empty());
    EXPECT_EQ(twice.problems[0], "field 'indexer' is given twice");
}

} // namespace
} // namespace vexlor

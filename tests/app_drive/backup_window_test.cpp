// "Back up before saving" and "Restore a backup..." of the main window against the simulator: the
// setting is off until chosen and kept in config.ini; when on, the save reads the drive into a backup in
// the shell's folder and format first and saves nothing without one; a restore offers this drive's
// backups and loads the chosen one into the form.
#include "app/main_dialog_ids.h"
#include "commission/backup.h"
#include "tests/app_drive/drive_window_fixture.h"
#include "tests/support/cli_process.h"
#include "ui/file_dialog.h"
#include "ui/popup_menu.h"
#include "ui/test_input.h"
#include "ui/test_window_view.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>

namespace vexlor::app::test {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Compared as the complete list of messages, so a save that shows a second box fails as well.
const char *const kSaved =
    "The parameter is written successfully. If you change the address or baud rate, restart the device";

// Points XDG_STATE_HOME into the scratch folder for each test, so the backup folder starts empty
// there and the counts below see only backups of the same test.
class BackupWindowTest : public DriveWindowTest {
  protected:
    void SetUp() override {
        DriveWindowTest::SetUp();
        const char *old = std::getenv("XDG_STATE_HOME");
        // Copied into a string before setenv, which may invalidate the pointer from getenv. The
        // optional keeps "not set" apart from "set to an empty text", so that TearDown can restore
        // either.
        oldState_ = old ? std::optional<std::string>(old) : std::nullopt;
        setenv("XDG_STATE_HOME", scratch().File("state").c_str(), 1);
    }
    void TearDown() override {
        // The hooks are global and hold references to locals of Choose and of the test bodies, so
        // they must not outlive the test.
        ui::SetPopupMenuHook({});
        ui::SetOpenFileHook({});
        if (oldState_)
            setenv("XDG_STATE_HOME", oldState_->c_str(), 1);
        else
            unsetenv("XDG_STATE_HOME");
        DriveWindowTest::TearDown();
    }

    // Opens the context menu and chooses command; returns the items it offered.
    std::vector<ui::MenuItem> Choose(int command) {
        std::vector<ui::MenuItem> offered;
        // The hook refers to this call's locals and stays installed after the return, so a later
        // menu request needs a hook of its own first. The tests pass 0 to look at the items
        // without changing the setting.
        ui::SetPopupMenuHook([&](const std::vector<ui::MenuItem> &items) {
            offered = items;
            return command;
        });
        ui::test::RequestContextMenu(*dialog, ui::test::MenuRequest::RightClick);
        return offered;
    }
    static bool CheckedItem(const std::vector<ui::MenuItem> &items, const std::string &text) {
        for (const ui::MenuItem &item : items)
            if (item.text == text)
                return item.checked;
        // This failure does not end the test; the false returned after it is only a filler.
        ADD_FAILURE() << "no item " << text;
        return false;
    }
    std::vector<std::string> Backups() const { return ListBackups(BackupFolder()); }
    // Looks through the whole frame log since the simulator started. In "01 06 07 d0 ..." the two
    // characters at position 3 are the function code; 06 writes one register and 10 (hexadecimal
    // for 16) writes several.
    bool AnyWrite() const {
        for (const std::string &frame : ReceivedFrames())
            if (frame.substr(3, 2) == "06" || frame.substr(3, 2) == "10")
                return true;
        return false;
    }

  private:
    std::optional<std::string> oldState_;
};

// The check mark is read from a newly opened menu each time, because the items returned by the
// choosing call show the state before the choice.
TEST_F(BackupWindowTest, TheSettingIsOffUntilChosenAndKeptInConfigIni) {
    Start();
    EXPECT_FALSE(CheckedItem(Choose(0), "保存前备份"));
    Choose(CMyVexlorToolDlg::kMenuBackUpBeforeSaving);
    EXPECT_NE(ReadSettings()->find("backupBeforeSave=1"), std::string::npos) << *ReadSettings();
    EXPECT_TRUE(CheckedItem(Choose(0), "保存前备份"));
    Choose(CMyVexlorToolDlg::kMenuBackUpBeforeSaving);
    EXPECT_FALSE(CheckedItem(Choose(0), "保存前备份"));
}

TEST_F(BackupWindowTest, OffTheSaveTakesNoBackup) {
    OpenOnSimulator();
    Click(kIdReadParams);
    Click(kIdSaveParams);
    EXPECT_EQ(messages, std::vector<std::string>{kSaved});
    EXPECT_TRUE(Backups().empty());
}

// The form and the drive must differ when the save starts: the read brings 120.0, the typing makes
// the form 250.0, and the backup has to hold 120.0. A backup taken from the form, or after the
// writes, would show 250.0.
TEST_F(BackupWindowTest, OnTheSaveKeepsWhatTheDriveHeldAndARestoreBringsItBack) {
    OpenOnSimulator();
    Choose(CMyVexlorToolDlg::kMenuBackUpBeforeSaving);
    Click(kIdReadParams);
    Type(kIdRunRpm, "250.0");
    Click(kIdSaveParams);
    EXPECT_EQ(messages, std::vector<std::string>{kSaved});
    const std::vector<std::string> backups = Backups();
    ASSERT_EQ(backups.size(), 1u);
    const std::string expectedStart = "slave1-" + PortFileNamePart(sim->devicePath()) + "-";
    // A search backwards from position 0 can match only at the start, so this tests the prefix;
    // what follows it in the name is left open.
    EXPECT_EQ(backups[0].rfind(expectedStart, 0), 0u) << backups[0];
    const json backup = json::parse(vexlor::test::ReadWholeFile(BackupFolder() + "/" + backups[0]));
    EXPECT_EQ(backup["runRpm"], "120.0") << "the drive's value before the save";
    EXPECT_EQ(backup["registers"].size(), 23u);
    EXPECT_EQ(backup["port"], sim->devicePath());

    // The restore lists this drive's backups and loads the chosen one; nothing is sent.
    std::vector<ui::SaveFileRequest> asked;
    ui::SetOpenFileHook([&](const ui::SaveFileRequest &r) -> std::optional<std::string> {
        asked.push_back(r);
        return BackupFolder() + "/" + backups[0];
    });
    // Counted after the save and its backup read, so that the equal count at the end speaks for
    // the restore alone.
    const long before = SimRequests();
    Choose(CMyVexlorToolDlg::kMenuRestoreBackup);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].folder, BackupFolder());
    EXPECT_EQ(asked[0].pattern, expectedStart + "*.json");
    EXPECT_EQ(Text(kIdRunRpm), "120.0");
    EXPECT_EQ(SimRequests(), before);
}

// The drive falls silent only after a good read, so the form is filled and the save gets as far as
// its backup, whose reads then go unanswered. The save must stop there with one message and no
// write frame, and its button stays enabled for another try.
TEST_F(BackupWindowTest, OnASaveWithoutABackupWritesNothing) {
    OpenOnSimulator();
    Choose(CMyVexlorToolDlg::kMenuBackUpBeforeSaving);
    Click(kIdReadParams);
    Fault("silent");
    Click(kIdSaveParams);
    EXPECT_EQ(messages, std::vector<std::string>{"未保存: 驱动器没有回答每个参数块, 没有备份"});
    EXPECT_TRUE(Backups().empty());
    EXPECT_FALSE(AnyWrite());
    EXPECT_TRUE(Enabled(kIdSaveParams));
}

} // namespace
} // namespace vexlor::app::test

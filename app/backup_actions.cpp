// Backups from the main window, in the shell's backup folder and format (commission/drive_backup.h):
// with "Back up before saving" on, the save first reads the drive and keeps its parameters and raw
// words in a backup, and saves nothing when that fails; "Restore a backup..." opens the backup folder
// with this drive's backups listed (slave, line and time are in their names) and loads the chosen
// one into the form, to be saved with the save button.
#include "app/dialog_reporter.h"
#include "app/ini_file.h"
#include "app/main_dialog.h"
#include "app/main_dialog_ids.h"
#include "app/parameter_file_actions.h"
#include "app/port_settings.h"
#include "commission/backup.h"
#include "commission/backup_platform.h"
#include "commission/drive_backup.h"
#include "ui/file_dialog.h"
#include "ui/message_box.h"

namespace vexlor::app {

const char *const kBackUpBeforeSavingText = "保存前备份";
const char *const kRestoreBackupText = "恢复备份...";
const char *const kBackupKey = "backupBeforeSave";

namespace {

const char *const kNoBackupText = "未保存: 没有备份: ";

// The port text the window's line was opened with, as the shell names it.
std::string PortTextOf(const CMyVexlorToolDlg &dialog) {
    return dialog.m_nPortSlot >= 0 ? dialog.GetDlgItemText(kIdPortCombo) : std::string();
}

} // namespace

bool CMyVexlorToolDlg::BackUpBeforeSaving() const {
    return IniReadString(kSettingsFile, kParameterFileSection, kBackupKey) == "1";
}

void CMyVexlorToolDlg::OnToggleBackUpBeforeSaving() {
    IniWriteString(kSettingsFile, kParameterFileSection, kBackupKey, BackUpBeforeSaving() ? "0" : "1");
}

bool CMyVexlorToolDlg::BackUpBeforeSave(Reporter &reporter) {
    if (!BackUpBeforeSaving())
        return true;
    const std::string folder = BackupFolder();
    if (folder.empty()) {
        ui::MessageBox(std::string("未保存: 没有备份文件夹: ") + backup_platform::NoFolderReason());
        return false;
    }
    const DriveBackup backup = BackUpDrive(MakeDriveTarget(), PortTextOf(*this), reporter, folder);
    if (!backup.warning.empty())
        ui::MessageBox("警告: " + backup.warning);
    if (!backup.read) {
        // The status line shows the block that failed.
        ui::MessageBox("未保存: 驱动器没有回答每个参数块, 没有备份");
        return false;
    }
    if (backup.path.empty()) {
        ui::MessageBox(kNoBackupText + backup.error);
        return false;
    }
    return true;
}

void CMyVexlorToolDlg::OnRestoreBackup() {
    UpdateData(true);
    const std::string folder = BackupFolder();
    if (folder.empty()) {
        ui::MessageBox(std::string("没有备份文件夹: ") + backup_platform::NoFolderReason());
        return;
    }
    // This drive's backups: slaveN-PORT-TIME.json (commission/backup.h).
    const BackupOrigin origin{MakeDriveTarget().slave, PortTextOf(*this), "*"};
    const std::string pattern = BackupFileName(origin, 0);
    const ui::SaveFileRequest request{"恢复备份", "", "备份 (" + pattern + ")", "json", folder, pattern};
    const std::optional<std::string> path = ui::AskOpenFileName(*this, request);
    if (path)
        LoadFormFromFile(*path);
}

} // namespace vexlor::app

// The main window's parameter files on the native Win32 layer: Ctrl+S after a read and a path typed
// into the platform's file dialog writes the shell's parameter file of the drive on COM8; Ctrl+O of an
// edited copy fills the form; a bad file changes nothing. Each test runs in a scratch folder.
#include "app/compare_window.h"
#include "app/main_dialog.h"
#include "app/main_dialog_ids.h"
#include "commission/backup.h"
#include "serial/port_table.h"
#include "tests/windows/sim_com.h"
#include "ui/application.h"
#include "ui/event_loop.h"
#include "ui/file_dialog.h"
#include "ui/list_view.h"
#include "ui/message_box.h"
#include "ui/popup_menu.h"
#include "ui/test_input.h"
#include "ui/test_window_view.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ui/win32/windows_api.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vexlor::app {
namespace {

namespace test = ui::test;
namespace fs = std::filesystem;
using nlohmann::json;

// Reads in binary mode, so the bytes arrive without line-end translation. A file that cannot be
// opened gives an empty text, on which json::parse throws and the test fails.
std::string FileText(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives each test an open main window, connected to the simulated drive and already filled by a
// read, with a scratch folder as the current folder. Message boxes are collected in messages, so a
// test can tell from the list whether anything was reported.
class ParameterFileWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = fs::current_path();
        // The process ID keeps concurrent runs apart, and the tick count separates the tests of
        // one process.
        folder_ = fs::temp_directory_path() /
                  ("vexlor-files-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount64()));
        fs::create_directories(folder_);
        fs::current_path(folder_);
        // Set before Create, so that a message raised while the window is being built is collected
        // too.
        ui::SetMessageBoxHook([this](const std::string &text) { messages.push_back(text); });
        ASSERT_TRUE(dialog.Create());
        ui::ProcessEventsFor(50);
        const int com = vexlor::test::ComFromEnvironment("VEXLOR_SIM_COM");
        ASSERT_GT(com, 0) << vexlor::test::MissingComMessage("VEXLOR_SIM_COM");
        // The list index counts from 0: COM8 is entry 7.
        test::Choose(dialog, kIdPortCombo, com - 1);
        test::Click(dialog, kIdOpenClose);
        ASSERT_GE(dialog.m_nPortSlot, 0);
        test::Focus(dialog, kIdReadParams);
        test::Press(dialog, test::Key::Enter);
        // The streamed front() is evaluated only when the assertion fails, so it is never called
        // on an empty list.
        ASSERT_TRUE(messages.empty()) << messages.front();
        ASSERT_FALSE(dialog.GetDlgItemText(kIdRunRpm).empty());
    }
    // googletest also calls this after a fatal failure in SetUp, so the port may not have been
    // opened yet.
    void TearDown() override {
        if (dialog.m_nPortSlot >= 0)
            ClosePort(dialog.m_nPortSlot);
        dialog.DestroyWindow();
        ui::SetMessageBoxHook({});
        ui::SetOpenFileHook({});
        // Windows does not delete a process's current folder, so the old one is restored before
        // the removal. The error_code overload keeps a failed removal from throwing.
        fs::current_path(previous_);
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    // The platform's file dialog answered with a typed path and Return, after Ctrl and the letter.
    void ControlKeyWithTypedPath(char letter, const fs::path &path) {
        // The answer is prepared before the key press, because the dialog which the key opens
        // waits for it.
        test::TypeIntoNextFileDialog(path.u8string());
        test::PressControlKey(dialog, letter);
        ui::ProcessEventsFor(100);
    }

    // Declared before dialog, so the platform is set up before the window object is constructed
    // and outlives its destruction.
    ui::PlatformSession session;
    fs::path previous_, folder_;
    std::vector<std::string> messages;
    CMyVexlorToolDlg dialog;
};

TEST_F(ParameterFileWindowTest, CtrlSWritesTheFormAndCtrlOOfAnEditedCopyFillsIt) {
    const fs::path first = folder_ / "first.json";
    ControlKeyWithTypedPath('S', first);
    ASSERT_TRUE(fs::exists(first)) << "Ctrl+S and a typed path wrote nothing";
    const json file = json::parse(FileText(first));
    EXPECT_EQ(file["runRpm"], dialog.GetDlgItemText(kIdRunRpm));
    EXPECT_EQ(file["indexer"], dialog.GetDlgItemText(kIdIndexer));
    EXPECT_EQ(file["port"], "COM" + std::to_string(vexlor::test::ComFromEnvironment("VEXLOR_SIM_COM")));
    EXPECT_EQ(file["registers"].size(), 23u);
    EXPECT_EQ(file["formatVersion"], 2);
    // The folder is remembered through the profile functions.
    wchar_t value[100] = {};
    GetPrivateProfileStringW(L"ParameterFiles", L"folder", L"", value, 100, L".\\config.ini");
    EXPECT_EQ(fs::path(value), folder_);

    json copy = file;
    // Form values are stored as texts, so the edit is a string too. The other fields stay as
    // saved, which leaves a complete file.
    copy["runRpm"] = "250.0";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Ctrl+O reads it.
    std::ofstream(folder_ / "edited.json", std::ios::binary) << copy.dump(2);
    ControlKeyWithTypedPath('O', folder_ / "edited.json");
    EXPECT_EQ(dialog.GetDlgItemText(kIdRunRpm), "250.0");
    const fs::path second = folder_ / "second.json";
    // Saving again shows that the loaded value also reaches what a save writes, not only the edit
    // box.
    ControlKeyWithTypedPath('S', second);
    ASSERT_TRUE(fs::exists(second));
    EXPECT_EQ(json::parse(FileText(second))["runRpm"], "250.0");
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(ParameterFileWindowTest, ABadFileLeavesTheFormAsItWas) {
    const std::string runRpm = dialog.GetDlgItemText(kIdRunRpm);
    const fs::path bad = folder_ / "bad.json";
    // Well-formed JSON with a known version, so the value of runRpm is what has to be rejected.
    std::ofstream(bad, std::ios::binary) << R"({"formatVersion": 2, "runRpm": "fast"})";
    // The lambda refers to the local path, so the hook may only be called while this test body
    // runs.
    ui::SetOpenFileHook([&](const ui::SaveFileRequest &) { return std::optional<std::string>(bad.u8string()); });
    test::PressControlKey(dialog, 'O');
    ASSERT_EQ(messages.size(), 1u);
    // Exactly one message is expected, and it has to name both the file and the offending field.
    EXPECT_NE(messages[0].find(bad.u8string()), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("runRpm"), std::string::npos) << messages[0];
    EXPECT_EQ(dialog.GetDlgItemText(kIdRunRpm), runRpm);
}

// Compare with drive lists the edited field in the compare window's native list view, and then none.
TEST_F(ParameterFileWindowTest, CompareWithDriveListsTheEditedField) {
    // The text from the read in SetUp stands for the drive's value; typing over it changes only
    // the form.
    const std::string shown = dialog.GetDlgItemText(kIdHomeRpm);
    test::Type(dialog, kIdHomeRpm, "75.5");
    // Stands in for the operator's choice in the menu. It stays set for the second request below,
    // which compares again.
    ui::SetPopupMenuHook([](const std::vector<ui::MenuItem> &) { return CMyVexlorToolDlg::kMenuCompareDrive; });
    test::RequestContextMenu(dialog, test::MenuRequest::RightClick);
    ASSERT_TRUE(dialog.m_wndCompare.IsWindowCreated());
    ASSERT_EQ(ui::ListGetRowCount(dialog.m_wndCompare, compare_ids::kList), 1);
    // The columns are the field's caption, the form's value and the drive's value.
    EXPECT_EQ(ui::ListGetCellText(dialog.m_wndCompare, compare_ids::kList, 0, 0), "找零速度[rpm]");
    EXPECT_EQ(ui::ListGetCellText(dialog.m_wndCompare, compare_ids::kList, 0, 1), "75.5");
    EXPECT_EQ(ui::ListGetCellText(dialog.m_wndCompare, compare_ids::kList, 0, 2), shown);
    // With the original text back in place, form and drive agree again, so the same window must
    // now show an empty list and its summary.
    test::Type(dialog, kIdHomeRpm, shown);
    test::RequestContextMenu(dialog, test::MenuRequest::RightClick);
    ui::SetPopupMenuHook({});
    EXPECT_EQ(ui::ListGetRowCount(dialog.m_wndCompare, compare_ids::kList), 0);
    EXPECT_EQ(dialog.m_wndCompare.GetDlgItemText(compare_ids::kSummary), "没有不同");
    dialog.m_wndCompare.DestroyWindow();
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// "Back up before saving" on: the save keeps a backup of COM8's drive in the backup folder first, and a
// restore offers the backups of this drive.
TEST_F(ParameterFileWindowTest, WithBackUpBeforeSavingTheSaveKeepsABackupFirst) {
    ui::SetPopupMenuHook([](const std::vector<ui::MenuItem> &) { return CMyVexlorToolDlg::kMenuBackUpBeforeSaving; });
    test::RequestContextMenu(dialog, test::MenuRequest::RightClick);
    ui::SetPopupMenuHook({});
    // The backup folder may already hold files, so the new backup is found as the difference
    // between two listings.
    const std::vector<std::string> before = ListBackups(BackupFolder());
    test::Click(dialog, kIdSaveParams);
    ASSERT_EQ(messages.size(), 1u);
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    EXPECT_EQ(messages[0].rfind("The parameter is written successfully", 0), 0u) << messages[0];
    std::vector<std::string> added;
    for (const std::string &name : ListBackups(BackupFolder()))
        if (std::find(before.begin(), before.end(), name) == before.end())
            added.push_back(name);
    ASSERT_EQ(added.size(), 1u);
    const std::string com = "COM" + std::to_string(vexlor::test::ComFromEnvironment("VEXLOR_SIM_COM"));
    EXPECT_EQ(added[0].rfind("slave1-" + com + "-", 0), 0u) << added[0];
    const fs::path backup = fs::u8path(BackupFolder()) / fs::u8path(added[0]);
    // The form was not edited after the read, so the backup of the drive must hold the same value
    // as the form.
    EXPECT_EQ(json::parse(FileText(backup))["runRpm"], dialog.GetDlgItemText(kIdRunRpm));

    std::vector<ui::SaveFileRequest> asked;
    // Records what the file dialog was asked for and answers with the backup just made.
    ui::SetOpenFileHook([&](const ui::SaveFileRequest &r) {
        asked.push_back(r);
        return std::optional<std::string>(backup.u8string());
    });
    ui::SetPopupMenuHook([](const std::vector<ui::MenuItem> &) { return CMyVexlorToolDlg::kMenuRestoreBackup; });
    test::RequestContextMenu(dialog, test::MenuRequest::RightClick);
    ui::SetPopupMenuHook({});
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].pattern, "slave1-" + com + "-*.json");
    // Still only the message of the save: the restore adds none.
    EXPECT_EQ(messages.size(), 1u);
    std::error_code ec;
    fs::remove(backup, ec);
}

} // namespace
} // namespace vexlor::app

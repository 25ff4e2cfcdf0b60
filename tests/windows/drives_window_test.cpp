// The drives window on the native Win32 layer, against a simulated line of several drives on the COM
// port VEXLOR_FLEET_COM names: the scan finds them (the native list view and progress bar show it),
// Cancel stops it, the main window gets its port back, a drive of the table is read into the main
// window, the form is saved into two drives (each keeps its own address), and a readdress to an address
// another drive answers at writes nothing. Each test runs in a scratch folder (config.ini).
#include "app/drives_window.h"
#include "app/main_dialog.h"
#include "app/main_dialog_ids.h"
#include "serial/port_table.h"
#include "tests/windows/sim_com.h"
#include "ui/application.h"
#include "ui/event_loop.h"
#include "ui/list_view.h"
#include "ui/message_box.h"
#include "ui/popup_menu.h"
#include "ui/progress_bar.h"
#include "ui/test_input.h"
#include "ui/test_window_view.h"
#include "ui/win32/dialog_impl.h"

#include <gtest/gtest.h>

#include "ui/win32/windows_api.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace vexlor::app {
namespace {

namespace test = ui::test;
namespace fs = std::filesystem;
namespace id = drives_ids;

// What the native controls themselves hold.
std::wstring NativeCell(const ui::Dialog &dialog, int listId, int row, int column) {
    // Asks the list view by message instead of going through the layer's list functions, so a test
    // sees what the control really shows. The row travels in the message's WPARAM, the column in
    // iSubItem; text beyond 511 characters is cut.
    HWND list = dialog.impl().Control(listId);
    wchar_t text[512] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 512;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return text;
}

std::wstring NativeColumnCaption(const ui::Dialog &dialog, int listId, int column) {
    // A list view keeps its column captions in a separate header control, which has to be fetched
    // first.
    HWND header = reinterpret_cast<HWND>(SendMessageW(dialog.impl().Control(listId), LVM_GETHEADER, 0, 0));
    wchar_t text[128] = {};
    HDITEMW item{};
    // HDM_GETITEMW fills only the members the mask names; without HDI_TEXT the buffer would stay
    // empty.
    item.mask = HDI_TEXT;
    item.pszText = text;
    item.cchTextMax = 128;
    SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
    return text;
}

int NativeRowCount(const ui::Dialog &dialog, int listId) {
    return static_cast<int>(SendMessageW(dialog.impl().Control(listId), LVM_GETITEMCOUNT, 0, 0));
}

std::wstring ClassOf(const ui::Dialog &dialog, int controlId) {
    wchar_t name[64] = {};
    GetClassNameW(dialog.impl().Control(controlId), name, 64);
    return name;
}

// Each test starts with the main window connected to the fleet's COM port and the drives window
// open, both reached through the same clicks and menu a user has. The main window owns the drives
// window, and the tests drive the two side by side.
class DrivesWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Kept before the folder changes, because TearDown has to go back there.
        previous_ = fs::current_path();
        folder_ = fs::temp_directory_path() /
                  ("vexlor-drives-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount64()));
        fs::create_directories(folder_);
        fs::current_path(folder_);
        // Set before the window is created: from here on a message box is recorded instead of
        // waiting for an answer that no one would give.
        ui::SetMessageBoxHook([this](const std::string &text) { messages.push_back(text); });
        ASSERT_TRUE(dialog.Create());
        ui::ProcessEventsFor(50);
        com = vexlor::test::ComFromEnvironment("VEXLOR_FLEET_COM");
        ASSERT_GT(com, 0) << vexlor::test::MissingComMessage("VEXLOR_FLEET_COM");
        // The combo is chosen by a zero-based index, with COM1 first: COM10 is index 9.
        test::Choose(dialog, kIdPortCombo, com - 1);
        test::Click(dialog, kIdOpenClose);
        ASSERT_GE(dialog.m_nPortSlot, 0);
        // The hook stands in for the user's choice in the popup menu: the right click below gets
        // the drives command at once. It is taken out again afterwards, so it answers this one
        // request only.
        ui::SetPopupMenuHook([](const std::vector<ui::MenuItem> &) { return CMyVexlorToolDlg::kMenuDrives; });
        test::RequestContextMenu(dialog, test::MenuRequest::RightClick);
        ui::SetPopupMenuHook({});
        ASSERT_TRUE(drives().IsWindowCreated());
    }
    // GoogleTest also runs this after a failed ASSERT in SetUp, so the port may never have been
    // opened; hence the check of the slot number before the close.
    void TearDown() override {
        if (const char *ms = std::getenv("VEXLOR_HOLD_MS"))
            ui::ProcessEventsFor(std::atoi(ms)); // for a screenshot from outside
        drives().DestroyWindow();
        if (dialog.m_nPortSlot >= 0)
            ClosePort(dialog.m_nPortSlot);
        dialog.DestroyWindow();
        ui::SetMessageBoxHook({});
        // Windows does not remove a folder that is the current one of a process, so the old folder
        // is restored before the scratch folder is deleted.
        fs::current_path(previous_);
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    CDrivesWnd &drives() { return dialog.m_wndDrives; }
    // The click returns when the scan has ended, so callers read the results directly after it.
    // Whatever has to happen during a scan must be posted before this call.
    void Scan(const std::string &rates, const std::string &addresses) {
        test::Type(drives(), id::kRates, rates);
        test::Type(drives(), id::kAddresses, addresses);
        test::Click(drives(), id::kScan);
    }
    // Every job on the line borrows the main window's port. Afterwards the port must be open
    // again, with the status timer running and the busy state cleared, whether the job finished,
    // was cancelled or was refused.
    void ExpectMainLineOpen() {
        EXPECT_EQ(dialog.GetDlgItemText(kIdOpenClose), kCloseCaption);
        EXPECT_GE(dialog.m_nPortSlot, 0);
        EXPECT_TRUE(dialog.IsTimerRunning(kStatusTimerId));
        EXPECT_FALSE(dialog.IsBusy());
    }

    // Declared before the dialog on purpose: members are built in this order and destroyed in
    // reverse, so the platform session outlives the window that needs it.
    ui::PlatformSession session;
    fs::path previous_, folder_;
    std::vector<std::string> messages;
    int com = 0;
    CMyVexlorToolDlg dialog;
};

TEST_F(DrivesWindowTest, FindsTheDrivesOfTheLineInTheNativeListAndBar) {
    EXPECT_EQ(drives().GetDlgItemText(id::kRates), "2400,4800,9600,19200,38400");
    EXPECT_EQ(drives().GetDlgItemText(id::kAddresses), "1-247");
    EXPECT_EQ(ClassOf(drives(), id::kProgress), L"msctls_progress32");
    // Two rates times six addresses make 12 probes, the number the bar and the status text must
    // show below. Only 1, 2, 3 and 5 answer, and only at 9600, which leaves four rows.
    Scan("9600,19200", "1-6");
    ASSERT_EQ(NativeRowCount(drives(), id::kList), 4) << messages.size();
    const std::wstring addresses[] = {L"1", L"2", L"3", L"5"};
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(NativeCell(drives(), id::kList, row, kColumnAddress), addresses[row]);
        EXPECT_EQ(NativeCell(drives(), id::kList, row, kColumnBaud), L"9600");
        EXPECT_EQ(NativeCell(drives(), id::kList, row, kColumnSubdivision), L"16");
        EXPECT_EQ(NativeCell(drives(), id::kList, row, kColumnDriveBaud), L"9600");
    }
    EXPECT_EQ(NativeCell(drives(), id::kList, 0, kColumnWorkMode), L"0x0000");
    EXPECT_EQ(static_cast<int>(SendMessageW(drives().impl().Control(id::kProgress), PBM_GETPOS, 0, 0)), 12);
    EXPECT_EQ(ui::ProgressGetRange(drives(), id::kProgress), 12);
    EXPECT_EQ(drives().GetDlgItemText(id::kStatus), "扫描完毕: 12 次探测, 找到 4 个");
    // The streamed part runs only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(messages.empty()) << messages.front();
    ExpectMainLineOpen();
    EXPECT_EQ(test::ClippedCaptions(drives()), std::vector<std::string>{});
}

TEST_F(DrivesWindowTest, InEnglishEveryCaptionAndColumnCaptionFitsTheSameWindow) {
    RECT before{};
    GetWindowRect(drives().impl().hwnd, &before);
    // The language is switched from the main window while the drives window is already open, so
    // its captions have to change in place.
    ui::SetPopupMenuHook([](const std::vector<ui::MenuItem> &) { return CMyVexlorToolDlg::kMenuLanguage; });
    test::RequestContextMenu(dialog, test::MenuRequest::RightClick);
    ui::SetPopupMenuHook({});
    Scan("9600", "1-2");
    EXPECT_EQ(drives().GetDlgItemText(id::kStatus), "Scan done: 2 probes, 2 found");
    EXPECT_EQ(NativeColumnCaption(drives(), id::kList, kColumnSubdivision), L"Subdivision");
    EXPECT_EQ(NativeColumnCaption(drives(), id::kList, kColumnDriveBaud), L"Drive baud");
    EXPECT_EQ(test::ClippedCaptions(drives()), std::vector<std::string>{});
    RECT after{};
    GetWindowRect(drives().impl().hwnd, &after);
    // Width and height are compared, not the position: the longer English captions must fit
    // without the window growing.
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
}

TEST_F(DrivesWindowTest, CancelStopsTheScanAndTheMainWindowGetsItsPortBack) {
    // Cancel once the bar shows ten probes made.
    std::function<void()> cancelAfterTenProbes = [&] {
        // Looks again every 20 ms until the tenth probe. The task posts itself by reference, which
        // works because the function object lives on in the test while Scan runs.
        if (ui::ProgressGetPos(drives(), id::kProgress) < 10) {
            ui::PostTaskAfter(20, cancelAfterTenProbes);
            return;
        }
        test::Click(drives(), id::kCancelWork);
    };
    // Posted before the scan starts, since Scan does not return until the work is over; its event
    // loop runs the task.
    ui::PostTaskAfter(20, cancelAfterTenProbes);
    Scan("9600,2400", "1-247");
    const std::string status = drives().GetDlgItemText(id::kStatus);
    // rfind with position 0 tests for a prefix. The counts that follow it depend on how far the
    // scan got.
    EXPECT_EQ(status.rfind("已取消: ", 0), 0u) << status;
    const int done = ui::ProgressGetPos(drives(), id::kProgress);
    EXPECT_GE(done, 10);
    // Two rates times 247 addresses would be 494 probes, so a smaller count proves that the scan
    // stopped early.
    EXPECT_LT(done, 494);
    EXPECT_EQ(NativeCell(drives(), id::kList, 0, kColumnAddress), L"1");
    ExpectMainLineOpen();
    EXPECT_TRUE(drives().IsDlgItemEnabled(id::kScan));
    EXPECT_FALSE(drives().IsDlgItemEnabled(id::kCancelWork));
}

TEST_F(DrivesWindowTest, ARefusedAddressListSendsNothing) {
    // The range runs downwards, so the list is refused before any probe, and the text names the
    // rejected input.
    Scan("9600", "5-1");
    EXPECT_EQ(messages, std::vector<std::string>{"扫描地址 \"5-1\" 不能用: 请写 1 到 247 之间的地址, 用逗号和从小到大的范围, "
                                                 "每个只写一次, 如 1-8,12。"});
    EXPECT_EQ(NativeRowCount(drives(), id::kList), 0);
    ExpectMainLineOpen();
}

TEST_F(DrivesWindowTest, ReadIntoMainWindowReadsTheSelectedDrive) {
    Scan("9600", "2-3");
    ASSERT_EQ(NativeRowCount(drives(), id::kList), 2);
    // Rows count from zero: after a scan of 2-3, row 1 is the drive at address 3.
    ui::ListSelectRows(drives(), id::kList, {1});
    test::Click(drives(), id::kReadIntoMain);
    EXPECT_EQ(dialog.GetDlgItemText(kIdCommAddr), "3");
    EXPECT_EQ(dialog.GetDlgItemText(kIdDeviceAddr), "3");
    EXPECT_EQ(dialog.GetDlgItemText(kIdBaudCombo), "9600");
    EXPECT_TRUE(dialog.IsDlgItemEnabled(kIdSaveParams));
    EXPECT_TRUE(messages.empty()) << messages.front();
    ExpectMainLineOpen();
}

TEST_F(DrivesWindowTest, SavesTheFormIntoTwoSelectedDrivesEachKeepingItsAddress) {
    Scan("9600", "1-3");
    ASSERT_EQ(NativeRowCount(drives(), id::kList), 3);
    ui::ListSelectRows(drives(), id::kList, {0});
    test::Click(drives(), id::kReadIntoMain);
    // The form now holds drive 1's values, address included, plus the new speed. Saving it into
    // drive 3 as well shows whether that address is left out.
    test::Type(dialog, kIdRunRpm, "275.0");
    ui::ListSelectRows(drives(), id::kList, {0, 2});
    test::Click(drives(), id::kSaveForm);
    EXPECT_EQ(NativeCell(drives(), id::kList, 0, kColumnResult), L"已保存");
    // Row 1 was not selected, so it must have no result at all.
    EXPECT_EQ(NativeCell(drives(), id::kList, 1, kColumnResult), L"");
    EXPECT_EQ(NativeCell(drives(), id::kList, 2, kColumnResult), L"已保存");
    EXPECT_EQ(drives().GetDlgItemText(id::kStatus), "保存完毕: 2 个已保存, 0 个未保存");
    EXPECT_TRUE(messages.empty()) << messages.front();
    ExpectMainLineOpen();
    // Drive 3 has the speed and its own address; drive 2 was left alone.
    for (const auto &[row, rpm, address] :
         {std::tuple<int, const char *, const char *>{2, "275.0", "3"}, {1, "", "2"}}) {
        // Reads the drive again over the line, so the values checked come from the drive and not
        // from the form just saved. An empty rpm in the table means that the speed must differ
        // from 275.0.
        ui::ListSelectRows(drives(), id::kList, {row});
        test::Click(drives(), id::kReadIntoMain);
        EXPECT_EQ(dialog.GetDlgItemText(kIdDeviceAddr), address);
        if (*rpm)
            EXPECT_EQ(dialog.GetDlgItemText(kIdRunRpm), rpm);
        else
            EXPECT_NE(dialog.GetDlgItemText(kIdRunRpm), "275.0");
    }
}

TEST_F(DrivesWindowTest, ReaddressWritesNothingWhenAnotherDriveAnswersAtTheNewAddress) {
    Scan("9600", "1-3");
    ui::ListSelectRows(drives(), id::kList, {0});
    test::Type(drives(), id::kNewAddress, "3");
    test::Click(drives(), id::kReaddress);
    // Comparing the whole list also proves that this is the only message.
    EXPECT_EQ(messages, std::vector<std::string>{"地址 3 上已有设备回答, 什么也没写: 两个驱动器不能共用一个地址; "
                                                 "请选择另一个地址, 或把那个驱动器从线路上取下"});
    // Drive 1 still answers at 1 with its own address (a rescan finds the line as it was).
    Scan("9600", "1-3");
    ASSERT_EQ(NativeRowCount(drives(), id::kList), 3);
    EXPECT_EQ(NativeCell(drives(), id::kList, 0, kColumnAddress), L"1");
    ExpectMainLineOpen();
}

TEST_F(DrivesWindowTest, ReaddressStoresTheNewAddressAndCancelEndsTheWaitForTheRestart) {
    Scan("9600", "5");
    ASSERT_EQ(NativeRowCount(drives(), id::kList), 1);
    ui::ListSelectRows(drives(), id::kList, {0});
    test::Type(drives(), id::kNewAddress, "9");
    // Cancel once the window says the address is stored (the simulator of COM10 is not restarted).
    std::function<void()> cancelWhenStored = [&] {
        // Polls the row's result text, because the click on readdress below returns only when the
        // wait for the restart ends, here through Cancel.
        if (drives().Rows()[0].result.rfind("新地址 9 已存入闪存", 0) != 0) {
            ui::PostTaskAfter(50, cancelWhenStored);
            return;
        }
        test::Click(drives(), id::kCancelWork);
    };
    ui::PostTaskAfter(50, cancelWhenStored);
    test::Click(drives(), id::kReaddress);
    EXPECT_EQ(drives().GetDlgItemText(id::kStatus), "已停止等待: 驱动器已存入地址 9, 重启后请重新扫描确认");
    EXPECT_EQ(NativeCell(drives(), id::kList, 0, kColumnResult), L"新地址 9 已存入闪存, 驱动器重启后生效");
    EXPECT_TRUE(messages.empty()) << messages.front();
    ExpectMainLineOpen();
    // Until its restart the drive answers at 5, its device address register saying 9.
    Scan("9600", "5");
    ASSERT_EQ(NativeRowCount(drives(), id::kList), 1);
    // The drive was found at 5, yet the first word of its answer already holds the stored address
    // 9.
    EXPECT_EQ(drives().Rows()[0].answer.probe.words[0], 9);
}

} // namespace
} // namespace vexlor::app

// The drives window against a simulated line of several drives: the scan finds them with the shell's
// scan, shows its progress and stops at Cancel, refuses rates and addresses the shell refuses with
// nothing sent, lends the main window's port and gives it back as it was, and reads a drive of its
// table into the main window.
#include "app/drives_window.h"
#include "app/main_dialog_ids.h"
#include "commission/backup.h"
#include "modbus/transactions.h"
#include "tests/app_drive/drive_window_fixture.h"
#include "ui/event_loop.h"
#include "ui/file_dialog.h"
#include "ui/list_view.h"
#include "ui/popup_menu.h"
#include "ui/progress_bar.h"
#include "ui/test_input.h"
#include "ui/test_window_view.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>

namespace vexlor::app::test {
namespace {

namespace id = drives_ids;

class DrivesWindowTest : public DriveWindowTest {
  protected:
    void SetUp() override {
        DriveWindowTest::SetUp();
        const char *old = std::getenv("XDG_STATE_HOME");
        oldState_ = old ? std::optional<std::string>(old) : std::nullopt;
        setenv("XDG_STATE_HOME", scratch().File("state").c_str(), 1); // the backups of the run
    }
    void TearDown() override {
        ui::SetPopupMenuHook({});
        ui::SetSaveFileHook({});
        ui::SetOpenFileHook({});
        if (oldState_)
            setenv("XDG_STATE_HOME", oldState_->c_str(), 1);
        else
            unsetenv("XDG_STATE_HOME");
        DriveWindowTest::TearDown();
    }
    void ChooseInMenu(int command) {
        ui::SetPopupMenuHook([command](const std::vector<ui::MenuItem> &) { return command; });
        ui::test::RequestContextMenu(*dialog, ui::test::MenuRequest::RightClick);
    }
    // Reads the drive of row into the main window and gives the run speed and device address it shows.
    std::pair<std::string, std::string> ReadBack(CDrivesWnd &drives, int row) {
        ui::ListSelectRows(drives, id::kList, {row});
        ui::test::Click(drives, id::kReadIntoMain);
        return {Text(kIdRunRpm), Text(kIdDeviceAddr)};
    }
    // The slaves that got a write (function 06 or 16), in the order of their first write.
    std::vector<std::string> WrittenSlaves() const {
        std::vector<std::string> slaves;
        for (const std::string &frame : ReceivedFrames()) {
            const std::string function = frame.substr(3, 2);
            if ((function == "06" || function == "10") &&
                std::find(slaves.begin(), slaves.end(), frame.substr(0, 2)) == slaves.end())
                slaves.push_back(frame.substr(0, 2));
        }
        return slaves;
    }

    // The main window on a simulated line of the drives at addresses, then the drives window opened
    // through the context menu.
    CDrivesWnd &OpenDrivesWindow(const std::string &addresses) {
        OpenOnSimulator({"--slave", addresses});
        ui::SetPopupMenuHook([](const std::vector<ui::MenuItem> &) { return CMyVexlorToolDlg::kMenuDrives; });
        ui::test::RequestContextMenu(*dialog, ui::test::MenuRequest::RightClick);
        CDrivesWnd &drives = dialog->m_wndDrives;
        EXPECT_TRUE(drives.IsWindowCreated());
        return drives;
    }
    void Scan(CDrivesWnd &drives, const std::string &rates, const std::string &addresses) {
        ui::test::Type(drives, id::kRates, rates);
        ui::test::Type(drives, id::kAddresses, addresses);
        ui::test::Click(drives, id::kScan);
    }
    static std::vector<std::string> Column(const CDrivesWnd &drives, int column) {
        std::vector<std::string> cells;
        for (int row = 0; row < ui::ListGetRowCount(drives, id::kList); ++row)
            cells.push_back(ui::ListGetCellText(drives, id::kList, row, column));
        return cells;
    }
    // A drive whose baud register was written and not yet taken (it answers at its old rate until
    // it restarts).
    void SetBaudRegister(std::uint8_t slave, std::uint16_t baud) {
        ASSERT_TRUE(WriteRegister(dialog->MakeModbusLine(), slave, 3003, baud, 500).ok());
    }
    // The main window's line as an operator sees it: open, polled, and the save button.
    void ExpectMainLineOpen() {
        EXPECT_EQ(Text(kIdOpenClose), kCloseCaption);
        EXPECT_GE(dialog->m_nPortSlot, 0);
        EXPECT_TRUE(dialog->IsTimerRunning(kStatusTimerId));
        EXPECT_FALSE(dialog->IsBusy());
    }

  private:
    std::optional<std::string> oldState_;
};

TEST_F(DrivesWindowTest, OpensWithTheShellsDefaultsAndFindsTheDrivesOfTheLine) {
    CDrivesWnd &drives = OpenDrivesWindow("1-3,5");
    EXPECT_EQ(drives.GetDlgItemText(id::kRates), "2400,4800,9600,19200,38400");
    EXPECT_EQ(drives.GetDlgItemText(id::kAddresses), "1-247");
    EXPECT_FALSE(drives.IsDlgItemEnabled(id::kCancelWork));
    EXPECT_FALSE(drives.IsDlgItemEnabled(id::kReadIntoMain)); // nothing found yet
    EXPECT_EQ(ui::test::ClippedCaptions(drives), std::vector<std::string>{});

    SetBaudRegister(2, 19200);
    Scan(drives, "9600,19200", "1-6");
    // The drives of the line, in the order found, at the rate they talk at (the simulated line hears
    // nothing sent at another rate); drive 2 will talk at 19200 after its next start, which the note says.
    EXPECT_EQ(Column(drives, kColumnAddress), (std::vector<std::string>{"1", "2", "3", "5"}));
    EXPECT_EQ(Column(drives, kColumnBaud), (std::vector<std::string>{"9600", "9600", "9600", "9600"}));
    EXPECT_EQ(Column(drives, kColumnSubdivision), (std::vector<std::string>{"16", "16", "16", "16"}));
    EXPECT_EQ(Column(drives, kColumnWorkMode).front(), "0x0000");
    EXPECT_EQ(Column(drives, kColumnDriveBaud), (std::vector<std::string>{"9600", "19200", "9600", "9600"}));
    EXPECT_EQ(Column(drives, kColumnNote), (std::vector<std::string>{"", "波特率寄存器为 19200, 回答于 9600", "", ""}));
    EXPECT_EQ(drives.GetDlgItemText(id::kStatus), "扫描完毕: 12 次探测, 找到 4 个");
    EXPECT_EQ(ui::ProgressGetRange(drives, id::kProgress), 12);
    EXPECT_EQ(ui::ProgressGetPos(drives, id::kProgress), 12);
    // The six probes at 9600 reached the line (3000, 4 registers at each address), and the main
    // window has its line back.
    std::vector<std::string> probes;
    for (const std::string &frame : ReceivedFrames())
        if (frame.substr(3, 14) == "03 0b b8 00 04")
            probes.push_back(frame.substr(0, 2));
    EXPECT_EQ(probes, (std::vector<std::string>{"01", "02", "03", "04", "05", "06"}));
    ExpectMainLineOpen();
    EXPECT_TRUE(drives.IsDlgItemEnabled(id::kReadIntoMain));
    EXPECT_TRUE(drives.IsDlgItemEnabled(id::kScan));
    EXPECT_EQ(ui::ListSelectedRows(drives, id::kList), std::vector<int>{0});
}

TEST_F(DrivesWindowTest, CancelStopsTheScanAtAProbe) {
    CDrivesWnd &drives = OpenDrivesWindow("1");
    // Cancel is pressed once the bar shows ten probes made; the window takes it before the next one.
    bool enabledDuringScan = false;
    std::function<void()> cancelAfterTenProbes = [&] {
        if (ui::ProgressGetPos(drives, id::kProgress) < 10) {
            ui::PostTaskAfter(20, cancelAfterTenProbes);
            return;
        }
        enabledDuringScan = drives.IsDlgItemEnabled(id::kCancelWork) && !drives.IsDlgItemEnabled(id::kScan);
        ui::test::Click(drives, id::kCancelWork);
    };
    ui::PostTaskAfter(20, cancelAfterTenProbes);
    Scan(drives, "9600,2400", "1-247");
    EXPECT_TRUE(enabledDuringScan);
    const std::string status = drives.GetDlgItemText(id::kStatus);
    EXPECT_EQ(status.rfind("已取消: ", 0), 0u) << status;
    EXPECT_NE(status.find("/494 次探测后, 找到 1 个"), std::string::npos) << status;
    const int done = ui::ProgressGetPos(drives, id::kProgress);
    EXPECT_GE(done, 10);
    EXPECT_LT(done, 494);
    EXPECT_EQ(Column(drives, kColumnAddress), std::vector<std::string>{"1"});
    ExpectMainLineOpen();
    EXPECT_FALSE(drives.IsDlgItemEnabled(id::kCancelWork));
    // Nothing more goes out once the scan has stopped (the main window polls nothing: 1033 unchecked).
    const long after = SimRequests();
    ui::ProcessEventsFor(200);
    EXPECT_EQ(SimRequests(), after);
}

TEST_F(DrivesWindowTest, AScanWithTheMainWindowsPortClosedLeavesItClosed) {
    CDrivesWnd &drives = OpenDrivesWindow("4");
    Click(kIdOpenClose); // closed
    ASSERT_EQ(Text(kIdOpenClose), kOpenCaption);
    Scan(drives, "9600", "3-4");
    EXPECT_EQ(Column(drives, kColumnAddress), std::vector<std::string>{"4"});
    EXPECT_EQ(Text(kIdOpenClose), kOpenCaption);
    EXPECT_FALSE(dialog->IsTimerRunning(kStatusTimerId));
    EXPECT_FALSE(dialog->IsBusy());
}

TEST_F(DrivesWindowTest, ALineWithoutDrivesSaysWhatToCheck) {
    CDrivesWnd &drives = OpenDrivesWindow("9");
    Scan(drives, "9600", "1-3");
    EXPECT_EQ(ui::ListGetRowCount(drives, id::kList), 0);
    EXPECT_EQ(drives.GetDlgItemText(id::kStatus),
              "没有驱动器回答 (3 次探测): 请检查驱动器的电源和接线 (A 和 B 接反?), 或扩大扫描的波特率和地址");
    EXPECT_FALSE(drives.IsDlgItemEnabled(id::kReadIntoMain));
    ExpectMainLineOpen();
}

TEST_F(DrivesWindowTest, TheMainWindowIsBusyWhileTheScanHasItsLineAndAStopWaitsForIt) {
    CDrivesWnd &drives = OpenDrivesWindow("1");
    bool mainBusy = false;
    bool portClosed = false;
    // Once the scan has made a few probes, the operator reads and stops in the main window.
    std::function<void()> clickInTheMainWindow = [&] {
        if (ui::ProgressGetPos(drives, id::kProgress) < 5) {
            ui::PostTaskAfter(20, clickInTheMainWindow);
            return;
        }
        mainBusy = dialog->IsBusy();
        portClosed = Text(kIdOpenClose) == kOpenCaption;
        Click(kIdReadParams); // dropped: the line is lent
        Click(kIdStop);       // kept for the end of the scan
    };
    ui::PostTaskAfter(20, clickInTheMainWindow);
    Scan(drives, "9600", "1-40");
    EXPECT_TRUE(mainBusy);
    EXPECT_TRUE(portClosed);
    ExpectMainLineOpen();
    // The only write to the line is the Stop as button 1026 sends it, to the drive of box 1003, once the
    // main window's port is open again.
    std::vector<std::string> writes;
    for (const std::string &frame : ReceivedFrames())
        if (frame.substr(3, 2) != "03")
            writes.push_back(frame);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].substr(0, 5), "01 06");
    EXPECT_TRUE(messages.empty()) << messages.front();
}

struct Refusal {
    const char *name;
    const char *rates;
    const char *addresses;
    const char *message;
};

class DrivesRefusalTest : public DrivesWindowTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(DrivesRefusalTest, SendsNothingAndKeepsTheMainWindowsLine) {
    const Refusal &c = GetParam();
    CDrivesWnd &drives = OpenDrivesWindow("1");
    const long before = SimRequests();
    Scan(drives, c.rates, c.addresses);
    EXPECT_EQ(messages, std::vector<std::string>{c.message});
    EXPECT_EQ(SimRequests(), before);
    ExpectMainLineOpen();
    EXPECT_EQ(ui::ListGetRowCount(drives, id::kList), 0);
}

const char *const kRatesRule = "\" 不能用: 请写 50 到 4000000 之间的波特率, 用逗号分开, 每个只写一次, 如 9600,19200。";
const char *const kAddressRule =
    "\" 不能用: 请写 1 到 247 之间的地址, 用逗号和从小到大的范围, 每个只写一次, 如 1-8,12。";

std::string RatesMessage(const std::string &text) {
    return "扫描波特率 \"" + text + kRatesRule;
}
std::string AddressMessage(const std::string &text) {
    return "扫描地址 \"" + text + kAddressRule;
}

// The texts must outlive the cases: static strings of each message.
const std::string kMessages[] = {
    RatesMessage("9600,9600"), RatesMessage("abc"), RatesMessage(""),       RatesMessage("49"),
    RatesMessage("9600-19200"), AddressMessage("0"), AddressMessage("248"), AddressMessage("5-1"),
    AddressMessage("1,,2"),     AddressMessage("0,1"), AddressMessage("0x05"),
};

INSTANTIATE_TEST_SUITE_P(
    ShellRules, DrivesRefusalTest,
    ::testing::Values(Refusal{"RateTwice", "9600,9600", "1", kMessages[0].c_str()},
                      Refusal{"RateNoNumber", "abc", "1", kMessages[1].c_str()},
                      Refusal{"NoRate", "", "1", kMessages[2].c_str()},
                      Refusal{"RateBelowTheLeast", "49", "1", kMessages[3].c_str()},
                      Refusal{"RatesAreNoRange", "9600-19200", "1", kMessages[4].c_str()},
                      Refusal{"TheBroadcast", "9600", "0", kMessages[5].c_str()},
                      Refusal{"AReservedAddress", "9600", "248", kMessages[6].c_str()},
                      Refusal{"AFallingRange", "9600", "5-1", kMessages[7].c_str()},
                      Refusal{"AnEmptyItem", "9600", "1,,2", kMessages[8].c_str()},
                      Refusal{"TheBroadcastInAList", "9600", "0,1", kMessages[9].c_str()},
                      Refusal{"Hexadecimal", "9600", "0x05", kMessages[10].c_str()}),
    [](const ::testing::TestParamInfo<Refusal> &p) { return std::string(p.param.name); });

TEST_F(DrivesWindowTest, ReadIntoMainWindowTakesTheDrivesAddressAndRateAndReadsIt) {
    CDrivesWnd &drives = OpenDrivesWindow("1-3");
    // The main window works at 19200 on drive 1; the drive to read answered at 9600 at address 3.
    Click(kIdOpenClose);
    ui::test::Choose(*dialog, kIdBaudCombo, 3); // 19200
    Click(kIdOpenClose);
    ASSERT_EQ(Text(kIdBaudCombo), "19200");
    Scan(drives, "9600", "2-3");
    ASSERT_EQ(Column(drives, kColumnAddress), (std::vector<std::string>{"2", "3"}));
    ui::ListSelectRows(drives, id::kList, {1});
    ui::test::Click(drives, id::kReadIntoMain);
    EXPECT_EQ(Text(kIdCommAddr), "3");
    EXPECT_EQ(Text(kIdBaudCombo), "9600");
    ExpectMainLineOpen();
    // The read of button 1002 filled the form: the device address register of drive 3.
    EXPECT_EQ(Text(kIdDeviceAddr), "3");
    EXPECT_EQ(Text(kIdIndexer), "16");
    EXPECT_TRUE(Enabled(kIdSaveParams));
    EXPECT_TRUE(messages.empty()) << messages.front();

    // Without one row selected, nothing is read.
    ui::ListSelectRows(drives, id::kList, {});
    const long before = SimRequests();
    ui::test::Click(drives, id::kReadIntoMain);
    EXPECT_EQ(messages, std::vector<std::string>{"请在表中选择一个驱动器。"});
    EXPECT_EQ(SimRequests(), before);
}

TEST_F(DrivesWindowTest, ShowsItsTextsInEnglish) {
    CDrivesWnd &drives = OpenDrivesWindow("2");
    ui::SetPopupMenuHook([](const std::vector<ui::MenuItem> &) { return CMyVexlorToolDlg::kMenuLanguage; });
    ui::test::RequestContextMenu(*dialog, ui::test::MenuRequest::RightClick);
    SetBaudRegister(2, 19200);
    Scan(drives, "9600,19200", "2");
    EXPECT_EQ(ui::test::ShownItemText(drives, id::kScan), "Scan");
    EXPECT_EQ(drives.GetWindowText(), "Drives on this line");
    EXPECT_EQ(ui::ListGetColumnCaption(drives, id::kList, kColumnDriveBaud), "波特率寄存器");
    EXPECT_EQ(ui::test::ShownItemText(drives, id::kStatus), "Scan done: 2 probes, 1 found");
    EXPECT_EQ(Column(drives, kColumnNote).back(), "baud register says 19200, answered at 9600");
    EXPECT_EQ(ui::test::ClippedCaptions(drives), std::vector<std::string>{});
}

TEST_F(DrivesWindowTest, SavesTheFormIntoTwoSelectedDrivesEachKeepingItsAddress) {
    CDrivesWnd &drives = OpenDrivesWindow("1-3");
    Scan(drives, "9600", "1-3");
    ASSERT_EQ(Column(drives, kColumnAddress), (std::vector<std::string>{"1", "2", "3"}));
    const std::string factoryRpm = ReadBack(drives, 0).first;
    ASSERT_NE(factoryRpm, "250.0");
    Type(kIdRunRpm, "250.0");
    dialog->m_wndTraffic.StartRecording();
    ui::ListSelectRows(drives, id::kList, {0, 2});
    ui::test::Click(drives, id::kSaveForm);
    EXPECT_EQ(Column(drives, kColumnResult), (std::vector<std::string>{"已保存", "", "已保存"}));
    EXPECT_EQ(drives.GetDlgItemText(id::kStatus), "保存完毕: 2 个已保存, 0 个未保存");
    EXPECT_TRUE(messages.empty()) << messages.front();
    ExpectMainLineOpen();
    // Only the drives chosen were written to, and each kept its own address with the new speed.
    EXPECT_EQ(WrittenSlaves(), (std::vector<std::string>{"01", "03"}));
    EXPECT_EQ(ReadBack(drives, 2), (std::pair<std::string, std::string>{"250.0", "3"}));
    EXPECT_EQ(ReadBack(drives, 1), (std::pair<std::string, std::string>{factoryRpm, "2"}));
    EXPECT_EQ(ReadBack(drives, 0), (std::pair<std::string, std::string>{"250.0", "1"}));
    // The frames of the drives' threads reach the traffic monitor once the window takes them.
    dialog->m_wndTraffic.Refresh();
    std::size_t writes = 0;
    for (std::size_t i = 0; i < dialog->m_wndTraffic.Rows().Size(); ++i)
        writes += dialog->m_wndTraffic.Rows().At(i).event.summary.find("write") != std::string::npos;
    EXPECT_GE(writes, 2u);
}

TEST_F(DrivesWindowTest, ADriveThatFallsSilentFailsAloneAndTheOthersAreSaved) {
    CDrivesWnd &drives = OpenDrivesWindow("1-3");
    Scan(drives, "9600", "1-3");
    ReadBack(drives, 0);
    Type(kIdRunRpm, "260.0");
    Fault("silent:slave=2");
    ui::ListSelectRows(drives, id::kList, {0, 1, 2});
    ui::test::Click(drives, id::kSaveForm);
    const std::vector<std::string> results = Column(drives, kColumnResult);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0], "已保存");
    EXPECT_EQ(results[1].rfind("第 1 步失败, 以后的步骤未发送", 0), 0u) << results[1];
    EXPECT_EQ(results[2], "已保存");
    EXPECT_EQ(drives.GetDlgItemText(id::kStatus), "保存完毕: 2 个已保存, 1 个未保存");
    EXPECT_TRUE(messages.empty()) << messages.front();
    Fault("clear");
    EXPECT_EQ(ReadBack(drives, 2), (std::pair<std::string, std::string>{"260.0", "3"}));
    ExpectMainLineOpen();
}

TEST_F(DrivesWindowTest, SavesAParameterFileIntoTheSelectedDrivesAndRefusesABadOne) {
    CDrivesWnd &drives = OpenDrivesWindow("1-3");
    Scan(drives, "9600", "1-3");
    // The file: drive 1 as read, with another speed, written by the main window's Ctrl+S.
    ReadBack(drives, 0);
    Type(kIdRunRpm, "333.0");
    const std::string file = scratch().File("speed.json");
    ui::SetSaveFileHook([&](const ui::SaveFileRequest &) { return std::optional<std::string>(file); });
    dialog->OnSaveParametersToFile();
    ASSERT_TRUE(std::filesystem::exists(file));

    ui::SetOpenFileHook([&](const ui::SaveFileRequest &) { return std::optional<std::string>(file); });
    ui::ListSelectRows(drives, id::kList, {1, 2});
    ui::test::Click(drives, id::kSaveFile);
    EXPECT_EQ(Column(drives, kColumnResult), (std::vector<std::string>{"", "已保存", "已保存"}));
    EXPECT_EQ(ReadBack(drives, 1), (std::pair<std::string, std::string>{"333.0", "2"}));
    EXPECT_EQ(ReadBack(drives, 2), (std::pair<std::string, std::string>{"333.0", "3"}));

    // A file the shell would refuse sends nothing and names the file.
    const std::string bad = scratch().File("bad.json");
    std::ofstream(bad) << "{ not json";
    ui::SetOpenFileHook([&](const ui::SaveFileRequest &) { return std::optional<std::string>(bad); });
    const std::size_t framesBefore = ReceivedFrames().size();
    ui::ListSelectRows(drives, id::kList, {0});
    ui::test::Click(drives, id::kSaveFile);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("参数文件未保存到驱动器:\n", 0), 0u) << messages[0];
    EXPECT_NE(messages[0].find(bad), std::string::npos) << messages[0];
    EXPECT_EQ(ReceivedFrames().size(), framesBefore);
    ExpectMainLineOpen();
}

TEST_F(DrivesWindowTest, BackUpBeforeSavingKeepsABackupOfEachDrive) {
    CDrivesWnd &drives = OpenDrivesWindow("2,4");
    ChooseInMenu(CMyVexlorToolDlg::kMenuBackUpBeforeSaving);
    Scan(drives, "9600", "1-4");
    ReadBack(drives, 0);
    ui::ListSelectRows(drives, id::kList, {0, 1});
    ui::test::Click(drives, id::kSaveForm);
    const std::vector<std::string> results = Column(drives, kColumnResult);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].rfind("已保存, 备份: slave2-", 0), 0u) << results[0];
    EXPECT_EQ(results[1].rfind("已保存, 备份: slave4-", 0), 0u) << results[1];
    EXPECT_EQ(ListBackups(BackupFolder()).size(), 2u);
}

TEST_F(DrivesWindowTest, CancelStopsEverySaveAtAStepAndNothingIsStored) {
    CDrivesWnd &drives = OpenDrivesWindow("1-3");
    Scan(drives, "9600", "1-3");
    ReadBack(drives, 0);
    Type(kIdRunRpm, "250.0");
    // Cancel once a drive is at its second step.
    std::function<void()> cancelAtTheSecondStep = [&] {
        bool atSecond = false;
        for (const DriveRow &row : drives.Rows())
            atSecond = atSecond || row.result == "步骤 2/12";
        if (!atSecond) {
            ui::PostTaskAfter(10, cancelAtTheSecondStep);
            return;
        }
        ui::test::Click(drives, id::kCancelWork);
    };
    ui::PostTaskAfter(10, cancelAtTheSecondStep);
    ui::ListSelectRows(drives, id::kList, {0, 1, 2});
    ui::test::Click(drives, id::kSaveForm);
    for (const std::string &result : Column(drives, kColumnResult))
        EXPECT_EQ(result.rfind("已取消", 0), 0u) << result;
    EXPECT_EQ(drives.GetDlgItemText(id::kStatus), "已取消: 0 个已保存, 3 个未保存");
    ExpectMainLineOpen();
    // No drive got the store in flash (4002 := 0), the save's last step.
    for (const std::string &frame : ReceivedFrames())
        EXPECT_EQ(frame.find("06 0f a2 00 00"), std::string::npos) << frame;
}

TEST_F(DrivesWindowTest, ReaddressWritesNothingWhenAnotherDriveAnswersAtTheNewAddress) {
    CDrivesWnd &drives = OpenDrivesWindow("1-3");
    Scan(drives, "9600", "1-3");
    ui::ListSelectRows(drives, id::kList, {0});
    ui::test::Type(drives, id::kNewAddress, "2");
    ui::test::Click(drives, id::kReaddress);
    const std::string taken = "地址 2 上已有设备回答, 什么也没写: 两个驱动器不能共用一个地址; 请选择另一个地址, "
                              "或把那个驱动器从线路上取下";
    EXPECT_EQ(messages, std::vector<std::string>{taken});
    EXPECT_EQ(Column(drives, kColumnResult), (std::vector<std::string>{taken, "", ""}));
    EXPECT_EQ(WrittenSlaves(), std::vector<std::string>{});
    ExpectMainLineOpen();

    // An address the shell refuses, or the drive's own, goes nowhere near the line.
    messages.clear();
    const std::size_t frames = ReceivedFrames().size();
    for (const char *text : {"0", "248", "abc", ""}) {
        ui::test::Type(drives, id::kNewAddress, text);
        ui::test::Click(drives, id::kReaddress);
    }
    ui::test::Type(drives, id::kNewAddress, "1");
    ui::test::Click(drives, id::kReaddress);
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "新地址 \"0\" 不能用: 请写 1 到 247 之间的地址。", "新地址 \"248\" 不能用: 请写 1 到 247 之间的地址。",
                            "新地址 \"abc\" 不能用: 请写 1 到 247 之间的地址。", "新地址 \"\" 不能用: 请写 1 到 247 之间的地址。",
                            "新地址 1 就是驱动器现在的地址: 没有要改的"}));
    EXPECT_EQ(ReceivedFrames().size(), frames);
}

TEST_F(DrivesWindowTest, ReaddressFindsTheRestartedDriveAtItsNewAddress) {
    // One drive behind a link that stays the same when the drive (the simulator) restarts.
    const std::string link = scratch().File("line");
    const std::vector<std::string> args = {"--state", scratch().File("drive.txt"), "--link", link};
    sim = std::make_unique<vexlor::test::SimProcess>(args);
    Start();
    Type(kIdPortCombo, link);
    Click(kIdOpenClose);
    ChooseInMenu(CMyVexlorToolDlg::kMenuDrives);
    CDrivesWnd &drives = dialog->m_wndDrives;
    Scan(drives, "9600", "1-8");
    ASSERT_EQ(Column(drives, kColumnAddress), std::vector<std::string>{"1"});
    ui::ListSelectRows(drives, id::kList, {0});
    ui::test::Type(drives, id::kNewAddress, "7");
    // The operator restarts the drive once the window says the address is stored.
    bool restarted = false;
    std::function<void()> restartWhenStored = [&] {
        if (drives.Rows()[0].result.rfind("新地址 7 已存入闪存", 0) != 0) {
            ui::PostTaskAfter(50, restartWhenStored);
            return;
        }
        sim->Stop();
        sim = std::make_unique<vexlor::test::SimProcess>(args);
        restarted = true;
    };
    ui::PostTaskAfter(50, restartWhenStored);
    ui::test::Click(drives, id::kReaddress);
    EXPECT_TRUE(restarted);
    EXPECT_EQ(Column(drives, kColumnAddress), std::vector<std::string>{"7"});
    EXPECT_EQ(Column(drives, kColumnResult), std::vector<std::string>{"已改为地址 7"});
    EXPECT_EQ(drives.GetDlgItemText(id::kStatus), "驱动器在地址 7 回答: 地址已改好");
    EXPECT_TRUE(messages.empty()) << messages.front();
    ExpectMainLineOpen();
}

TEST_F(DrivesWindowTest, CancelEndsTheWaitForARestartThatDoesNotCome) {
    CDrivesWnd &drives = OpenDrivesWindow("1-2");
    Scan(drives, "9600", "1-2");
    ui::ListSelectRows(drives, id::kList, {1});
    ui::test::Type(drives, id::kNewAddress, "9");
    std::function<void()> cancelWhenWaiting = [&] {
        if (drives.Rows()[1].result.rfind("新地址 9 已存入闪存", 0) != 0) {
            ui::PostTaskAfter(50, cancelWhenWaiting);
            return;
        }
        ui::test::Click(drives, id::kCancelWork);
    };
    ui::PostTaskAfter(50, cancelWhenWaiting);
    ui::test::Click(drives, id::kReaddress);
    EXPECT_EQ(drives.GetDlgItemText(id::kStatus), "已停止等待: 驱动器已存入地址 9, 重启后请重新扫描确认");
    EXPECT_EQ(Column(drives, kColumnAddress), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(WrittenSlaves(), std::vector<std::string>{"02"});
    ExpectMainLineOpen();
}

} // namespace
} // namespace vexlor::app::test

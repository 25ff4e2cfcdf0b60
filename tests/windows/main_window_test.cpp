// The main window as a Windows program: the native dialog built by the Win32 window layer, driven by
// its own control messages, on a COM port that Wine maps to the drive simulator. Each test runs in a
// scratch working directory, where the window keeps its config.ini.
#include "app/debug_console_template.h"
#include "app/display_language.h"
#include "app/main_dialog.h"
#include "app/main_dialog_ids.h"
#include "modbus/traffic_tap.h"
#include "serial/port_table.h"
#include "tests/windows/sim_com.h"
#include "ui/application.h"
#include "ui/event_loop.h"
#include "ui/message_box.h"
#include "ui/popup_menu.h"
#include "ui/test_input.h"
#include "ui/test_window_view.h"
#include "ui/win32/dialog_impl.h"

#include <gtest/gtest.h>

// The platform header without the macros that rename the layer's functions.
#include "ui/win32/windows_api.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vexlor::app {
namespace {

namespace test = ui::test;

// A fresh folder under the temporary folder as the working directory while it lives.
class ScratchDirectory {
  public:
    ScratchDirectory() {
        wchar_t previous[MAX_PATH] = {};
        GetCurrentDirectoryW(MAX_PATH, previous);
        previous_ = previous;
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        path_ = std::wstring(temp) + L"vexlor-gui-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(GetTickCount64());
        created_ = CreateDirectoryW(path_.c_str(), nullptr) && SetCurrentDirectoryW(path_.c_str());
    }
    ~ScratchDirectory() {
        SetCurrentDirectoryW(previous_.c_str());
        DeleteFileW((path_ + L"\\config.ini").c_str());
        RemoveDirectoryW(path_.c_str());
    }
    ScratchDirectory(const ScratchDirectory &) = delete;
    ScratchDirectory &operator=(const ScratchDirectory &) = delete;
    bool Created() const { return created_; }

  private:
    std::wstring previous_;
    std::wstring path_;
    bool created_ = false;
};

std::string FileText(const char *path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.Created());
        ui::SetMessageBoxHook([this](const std::string &text) { messages.push_back(text); });
        BeforeCreate();
        ASSERT_TRUE(dialog.Create());
        ui::ProcessEventsFor(50); // the window shows and paints
    }
    void TearDown() override {
        // The window leaves its port open (it ends with the process): close it for the next test.
        if (dialog.m_nPortSlot >= 0)
            ClosePort(dialog.m_nPortSlot);
        dialog.DestroyWindow();
        ui::SetMessageBoxHook({});
        ShowLanguage(Language::Chinese); // the next window starts as described
    }
    // Runs in the scratch folder before the window is built (config.ini may be written here).
    virtual void BeforeCreate() {}

    // Opens the simulator's COM port through the port list and button 1000.
    void OpenSimulator() {
        const int com = vexlor::test::ComFromEnvironment("VEXLOR_SIM_COM");
        ASSERT_GT(com, 0) << vexlor::test::MissingComMessage("VEXLOR_SIM_COM");
        test::Choose(dialog, kIdPortCombo, com - 1);
        ASSERT_EQ(dialog.GetDlgItemText(kIdPortCombo), "COM" + std::to_string(com));
        test::Click(dialog, kIdOpenClose);
        ASSERT_TRUE(messages.empty()) << messages.front();
        ASSERT_GE(dialog.m_nPortSlot, 0);
    }

    ui::PlatformSession session;
    ScratchDirectory scratch;
    std::vector<std::string> messages;
    CMyVexlorToolDlg dialog;
};

TEST_F(MainWindowTest, StartsWithTheListsPresetAndTheDriveButtonsDisabled) {
    ASSERT_EQ(dialog.ComboGetCount(kIdPortCombo), 30);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(dialog.ComboGetLBText(kIdPortCombo, i), "COM" + std::to_string(i + 1));
    EXPECT_EQ(dialog.ComboGetCurSel(kIdPortCombo), 0);
    EXPECT_EQ(dialog.GetDlgItemText(kIdPortCombo), "COM1");
    const std::vector<std::string> rates{"2400", "4800", "9600", "19200", "38400", "115200"};
    ASSERT_EQ(dialog.ComboGetCount(kIdBaudCombo), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(dialog.ComboGetLBText(kIdBaudCombo, i), rates[static_cast<std::size_t>(i)]);
    EXPECT_EQ(dialog.GetDlgItemText(kIdBaudCombo), "9600");
    EXPECT_EQ(dialog.GetDlgItemText(kIdCommAddr), "1");
    EXPECT_EQ(dialog.GetDlgItemText(kIdIndexer), "");
    EXPECT_FALSE(dialog.IsDlgItemEnabled(kIdReadParams));
    EXPECT_FALSE(dialog.IsDlgItemEnabled(kIdSaveParams));
    EXPECT_FALSE(dialog.IsDlgItemEnabled(kIdLoadDefaults));
    EXPECT_TRUE(dialog.IsDlgItemEnabled(kIdHome));
    EXPECT_TRUE(dialog.IsDlgItemEnabled(kIdSendModbusCmd));
    EXPECT_EQ(dialog.GetDlgItemText(kIdOpenClose), kOpenCaption);
    EXPECT_EQ(dialog.GetWindowText(), "RS485-ModbusRTU闭环步进(Ver2.00)");
    EXPECT_TRUE(test::HasWindowIcon(dialog));
    // A first start without a file writes the port key only.
    EXPECT_EQ(FileText("config.ini").find("BaudRate"), std::string::npos);
    wchar_t port[100] = {};
    GetPrivateProfileStringW(L"PortConfig", L"port", L"", port, 100, L".\\config.ini");
    EXPECT_EQ(std::wstring(port), L"1");
}

TEST_F(MainWindowTest, EveryControlStandsWhereItsTemplatePutsItWithItsCaptionInFull) {
    EXPECT_EQ(test::MisplacedControls(dialog), std::vector<std::string>{});
    EXPECT_EQ(test::ClippedCaptions(dialog), std::vector<std::string>{});
    const test::PixelRect units = test::BaseUnits(dialog);
    EXPECT_GT(units.width, 0);
    EXPECT_GT(units.height, 0);
}

TEST_F(MainWindowTest, OpensTheSimulatorAndReadsTheParametersIntoTheForm) {
    ASSERT_NO_FATAL_FAILURE(OpenSimulator());
    EXPECT_EQ(dialog.GetDlgItemText(kIdOpenClose), kCloseCaption);
    EXPECT_FALSE(dialog.IsDlgItemEnabled(kIdPortCombo));
    EXPECT_TRUE(dialog.IsDlgItemEnabled(kIdReadParams));
    EXPECT_TRUE(dialog.IsTimerRunning(kStatusTimerId));

    test::Click(dialog, kIdReadParams);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(dialog.GetDlgItemText(kIdDeviceAddr), "1");
    EXPECT_EQ(dialog.GetDlgItemText(kIdIndexer), "16");
    EXPECT_EQ(dialog.GetDlgItemText(kIdDriveBaud), "9600");
    EXPECT_EQ(dialog.GetDlgItemText(kIdDropRangeLine), "降电流:在0-300.0Rpm按扭矩曲线%70扭矩输出");
    EXPECT_EQ(dialog.IsDlgButtonChecked(kIdZeroHigh), ui::kChecked);
    EXPECT_TRUE(dialog.IsDlgItemEnabled(kIdSaveParams));
    EXPECT_EQ(dialog.GetDlgItemText(kIdReceiveLine).rfind("返回03[", 0), 0u)
        << dialog.GetDlgItemText(kIdReceiveLine);

    // The open wrote the port and the rate of the connection row.
    wchar_t value[100] = {};
    GetPrivateProfileStringW(L"PortConfig", L"port", L"", value, 100, L".\\config.ini");
    EXPECT_EQ(std::wstring(value), std::to_wstring(vexlor::test::ComFromEnvironment("VEXLOR_SIM_COM")));
    GetPrivateProfileStringW(L"BaudRateConfig", L"BaudRate", L"", value, 100, L".\\config.ini");
    EXPECT_EQ(std::wstring(value), L"9600");
    EXPECT_NE(FileText("config.ini").find("[PortConfig]"), std::string::npos);
}

TEST_F(MainWindowTest, TimerTicksReachThePollWhileTheModalConsoleRuns) {
    ASSERT_NO_FATAL_FAILURE(OpenSimulator());
    test::Click(dialog, kIdPolling);
    ASSERT_EQ(dialog.IsDlgButtonChecked(kIdPolling), ui::kChecked);
    bool consoleSeen = false;
    bool polled = false;
    // Runs inside the console's modal loop: the main window's timer keeps polling the drive.
    ui::PostTask([&] {
        consoleSeen = dialog.m_dlgDebug.IsWindowCreated();
        polled = ui::ProcessEventsUntil(
            [&] { return dialog.GetDlgItemText(kIdCurPosLine).size() > std::string("CurPos:").size(); },
            5000);
        test::Click(dialog.m_dlgDebug, 1); // "退出"
    });
    test::Click(dialog, kIdSendModbusCmd);
    EXPECT_TRUE(consoleSeen);
    EXPECT_TRUE(polled) << dialog.GetDlgItemText(kIdCurPosLine);
    EXPECT_FALSE(dialog.m_dlgDebug.IsWindowCreated());
    EXPECT_EQ(dialog.GetDlgItemText(kIdStateLine).rfind("State:", 0), 0u);
}

TEST_F(MainWindowTest, ToolTipsComeFromTheFieldHelp) {
    EXPECT_EQ(test::HoverToolTip(dialog, kIdHoldWhenStopped), "空闲使能:电机不运动的时候，是否锁机");
    EXPECT_EQ(test::HoverToolTip(dialog, kIdHomeRpmLabel), "找零速度:找零位开关用的速度");
    EXPECT_EQ(test::HoverToolTip(dialog, kIdHomeRpm), std::nullopt);
    EXPECT_EQ(test::HoverToolTip(dialog, kIdHome), std::nullopt);
}

TEST_F(MainWindowTest, EnterInAnEditBoxTakesTheFormAndEndsTheWindow) {
    test::Type(dialog, kIdTargetPos, "1234");
    test::Press(dialog, test::Key::Enter);
    EXPECT_EQ(dialog.m_strTargetPos, "1234");
    EXPECT_EQ(dialog.GetDlgItemText(kIdTargetPos), "1234");
    // OK of a window without a loop of its own hides it.
    EXPECT_FALSE(IsWindowVisible(dialog.impl().hwnd));
}

TEST_F(MainWindowTest, APortNameTypedIntoTheClosedListSelectsNoEntry) {
    // The platform's drop-down list follows typed text only while it is dropped down.
    test::Type(dialog, kIdPortCombo, "COM12");
    EXPECT_EQ(dialog.GetDlgItemText(kIdPortCombo), "COM12");
    EXPECT_EQ(dialog.ComboGetCurSel(kIdPortCombo), -1);
    test::Choose(dialog, kIdPortCombo, 2);
    EXPECT_EQ(dialog.GetDlgItemText(kIdPortCombo), "COM3");
    EXPECT_EQ(dialog.ComboGetCurSel(kIdPortCombo), 2);
}

TEST_F(MainWindowTest, FocusIntoTheHomingSpeedClearsTheSendLineForAValidSubdivision) {
    dialog.SetDlgItemText(kIdSendLine, "发送码: 01");
    test::Type(dialog, kIdIndexer, "16");
    test::Type(dialog, kIdHomeRpm, "60");
    EXPECT_EQ(dialog.m_strHomeRpm, ""); // taken when the box gained the focus, before typing
    test::Focus(dialog, kIdRunRpm);
    test::Focus(dialog, kIdHomeRpm);
    EXPECT_EQ(dialog.m_strHomeRpm, "60");
    EXPECT_EQ(dialog.GetDlgItemText(kIdSendLine), "");
}

// Both languages: every control where its template puts it, every caption in full, in the main window
// and in the console.
class LanguageLayoutTest : public MainWindowTest, public ::testing::WithParamInterface<bool> {
  protected:
    void BeforeCreate() override {
        if (GetParam())
            WritePrivateProfileStringW(L"Display", L"Language", L"en", L".\\config.ini");
    }
};

TEST_P(LanguageLayoutTest, EveryCaptionFitsInBothWindows) {
    const bool english = GetParam();
    EXPECT_EQ(dialog.GetWindowText(), english ? "RS485 Modbus RTU closed-loop stepper (Ver2.00)"
                                              : "RS485-ModbusRTU闭环步进(Ver2.00)");
    EXPECT_EQ(test::ShownItemText(dialog, kIdOpenClose), english ? "Open" : "打开");
    EXPECT_EQ(dialog.GetDlgItemText(kIdOpenClose), kOpenCaption);
    EXPECT_EQ(test::MisplacedControls(dialog), std::vector<std::string>{});
    EXPECT_EQ(test::ClippedCaptions(dialog), std::vector<std::string>{});
    std::vector<std::string> consoleMisplaced{"not run"};
    std::vector<std::string> consoleClipped{"not run"};
    std::string consoleTitle;
    ui::PostTask([&] {
        // The dialog manager shows the console once its own loop finds the queue idle; this task runs
        // before that.
        ShowWindow(dialog.m_dlgDebug.impl().hwnd, SW_SHOW);
        consoleTitle = dialog.m_dlgDebug.GetWindowText();
        consoleMisplaced = test::MisplacedControls(dialog.m_dlgDebug);
        consoleClipped = test::ClippedCaptions(dialog.m_dlgDebug);
        test::Click(dialog.m_dlgDebug, 1);
    });
    test::Click(dialog, kIdSendModbusCmd);
    EXPECT_EQ(consoleTitle, english ? "Modbus debug commands" : "Modbus调试指令");
    EXPECT_EQ(consoleMisplaced, std::vector<std::string>{});
    EXPECT_EQ(consoleClipped, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageLayoutTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &p) {
                             return p.param ? "English" : "Chinese";
                         });

// A control without a tip answers with an empty text, not a null one: the tool tip would keep showing
// the text of the control asked before (1035 showed the tip of 1010).
TEST_F(MainWindowTest, AControlWithoutATipGetsAnEmptyTextNotThePreviousOne) {
    ui::Dialog::Impl &impl = dialog.impl();
    for (int id : {kIdReverseDirection, kIdNewRpm, kIdSwitchOffStepsLabel, kIdSwitchOffSteps, kIdOpenClose}) {
        NMTTDISPINFOW request{};
        request.hdr.hwndFrom = impl.toolTip;
        request.hdr.idFrom = reinterpret_cast<UINT_PTR>(impl.Control(id));
        request.hdr.code = TTN_NEEDTEXTW;
        request.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        SendMessageW(impl.hwnd, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&request));
        ASSERT_NE(request.lpszText, nullptr) << id;
        const bool hasTip = id == kIdReverseDirection || id == kIdSwitchOffStepsLabel;
        EXPECT_EQ(*request.lpszText != L'\0', hasTip) << id;
    }
}

TEST_F(MainWindowTest, TheContextMenuOpensByRightClickMenuKeyAndShiftF10) {
    std::vector<std::vector<std::string>> menus;
    ui::SetPopupMenuHook([&](const std::vector<ui::MenuItem> &items) {
        std::vector<std::string> texts;
        for (const ui::MenuItem &item : items)
            texts.push_back(item.text);
        menus.push_back(texts);
        return 0;
    });
    test::RequestContextMenu(dialog, test::MenuRequest::RightClick);
    EXPECT_EQ(menus.size(), 1u) << "right click on the background";
    test::RequestContextMenu(dialog, test::MenuRequest::RightClick, kIdHome);
    EXPECT_EQ(menus.size(), 2u) << "right click on a button";
    test::Focus(dialog, kIdStop);
    test::RequestContextMenu(dialog, test::MenuRequest::MenuKey);
    EXPECT_EQ(menus.size(), 3u) << "the Menu key";
    test::RequestContextMenu(dialog, test::MenuRequest::ShiftF10);
    EXPECT_EQ(menus.size(), 4u) << "Shift+F10";
    ui::SetPopupMenuHook({});
    for (const auto &texts : menus)
        EXPECT_EQ(texts, (std::vector<std::string>{"English", "运行曲线(&T)…", "通信监视(&R)…", "端口(&P)…",
                                                   "保存参数到文件...", "从文件载入参数...", "与文件比较...",
                                                   "与驱动器比较", "保存前备份", "恢复备份...", "本线路上的驱动器...",
                                                   "关于(&A)…"}));
}

TEST_F(MainWindowTest, ChoosingEnglishShowsItAndKeepsItInConfigIni) {
    ui::SetPopupMenuHook([](const std::vector<ui::MenuItem> &) { return CMyVexlorToolDlg::kMenuLanguage; });
    test::RequestContextMenu(dialog, test::MenuRequest::RightClick);
    ui::SetPopupMenuHook({});
    EXPECT_EQ(dialog.GetWindowText(), "RS485 Modbus RTU closed-loop stepper (Ver2.00)");
    EXPECT_EQ(test::ShownItemText(dialog, kIdHome), "Home");
    EXPECT_EQ(test::ClippedCaptions(dialog), std::vector<std::string>{});
    EXPECT_EQ(test::MisplacedControls(dialog), std::vector<std::string>{});
    wchar_t value[100] = {};
    GetPrivateProfileStringW(L"Display", L"Language", L"", value, 100, L".\\config.ini");
    EXPECT_EQ(std::wstring(value), L"en");
    GetPrivateProfileStringW(L"PortConfig", L"port", L"", value, 100, L".\\config.ini");
    EXPECT_EQ(std::wstring(value), L"1");
    // The echo lines read in English; the program keeps the written texts.
    dialog.MakeModbusLine().echo.sendLine("发送功能码[03]: 01 03 0b b8 00 0a c6 0e");
    EXPECT_EQ(test::ShownItemText(dialog, kIdSendLine), "Sent[03]: 01 03 0b b8 00 0a c6 0e");
    EXPECT_EQ(dialog.GetDlgItemText(kIdSendLine), "发送功能码[03]: 01 03 0b b8 00 0a c6 0e");
}

TEST_F(MainWindowTest, EchoLinesPaintWhileTheHandlerHoldsTheThread) {
    test::PaintCounter sendPaints(dialog, kIdSendLine);
    test::PaintCounter receivePaints(dialog, kIdReceiveLine);
    ModbusLine line = dialog.MakeModbusLine();
    line.echo.sendLine("发送功能码[03]: 01 03 0b b8 00 0a c6 0e");
    line.echo.receiveLine("1");
    EXPECT_GE(sendPaints.Count(), 1);
    EXPECT_GE(receivePaints.Count(), 1);
}

TEST_F(MainWindowTest, TheConsoleIsOwnedByTheMainWindow) {
    bool owned = false;
    ui::PostTask([&] {
        owned = test::IsOwnedBy(dialog.m_dlgDebug, dialog);
        test::Click(dialog.m_dlgDebug, 1);
    });
    test::Click(dialog, kIdSendModbusCmd);
    EXPECT_TRUE(owned);
}

// The frames the window sent since the traffic monitor held `skip` rows, in hex as "01 06 07 d1 00 01 19 47".
std::vector<std::string> SentFrames(CMyVexlorToolDlg &dialog, std::size_t skip = 0) {
    dialog.m_wndTraffic.Refresh();
    std::vector<std::string> frames;
    const TrafficRows &rows = dialog.m_wndTraffic.Rows();
    for (std::size_t i = skip; i < rows.Size(); ++i) {
        if (rows.At(i).event.direction != TrafficDirection::Sent)
            continue;
        std::string hex;
        for (std::uint8_t b : rows.At(i).event.bytes) {
            static const char kDigits[] = "0123456789abcdef";
            hex += hex.empty() ? "" : " ";
            hex += kDigits[b >> 4];
            hex += kDigits[b & 0x0F];
        }
        frames.push_back(hex);
    }
    return frames;
}

const char *const kStopFrame = "01 06 07 d1 00 01 19 47";
const char *const kStoreFrame = "01 06 0f a2 00 00 2b 3c";

// One second into a save (the line is still being drained) a click on Stop goes out at once; the save
// then writes its twelve steps.
TEST_F(MainWindowTest, StopOneSecondIntoASaveGoesOutBeforeTheStoreCommand) {
    ASSERT_NO_FATAL_FAILURE(OpenSimulator());
    test::Click(dialog, kIdReadParams);
    const std::size_t before = (dialog.m_wndTraffic.Refresh(), dialog.m_wndTraffic.Rows().Size());
    ui::PostTaskAfter(1000, [this] { test::Click(dialog, kIdStop); });
    test::Click(dialog, kIdSaveParams);
    const std::vector<std::string> frames = SentFrames(dialog, before);
    ASSERT_EQ(frames.size(), 13u);
    EXPECT_EQ(frames.front(), kStopFrame);
    EXPECT_EQ(frames.back(), kStoreFrame);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("The parameter is written successfully.", 0), 0u) << messages[0];
}

// A silent drive holds each block of the read for its whole time-out: a Stop clicked during the first
// goes out right after it, and the read goes on with blocks 2 to 4.
TEST_F(MainWindowTest, StopDuringAReadWithoutReplyGoesOutAfterTheFirstBlock) {
    const int com = vexlor::test::ComFromEnvironment("VEXLOR_SILENT_COM");
    if (com == 0)
        GTEST_SKIP() << vexlor::test::MissingComMessage("VEXLOR_SILENT_COM");
    test::Choose(dialog, kIdPortCombo, com - 1);
    test::Click(dialog, kIdOpenClose);
    ASSERT_GE(dialog.m_nPortSlot, 0);
    const std::size_t before = (dialog.m_wndTraffic.Refresh(), dialog.m_wndTraffic.Rows().Size());
    ui::PostTaskAfter(300, [this] { test::Click(dialog, kIdStop); });
    test::Click(dialog, kIdReadParams);
    EXPECT_EQ(SentFrames(dialog, before),
              (std::vector<std::string>{"01 03 0b b8 00 04 c6 08", kStopFrame, "01 03 0b c2 00 0b a7 d5",
                                        "01 03 0b d1 00 04 16 14", "01 03 0b dc 00 04 87 d7"}));
}

// F12 reaches the window through the message loop from any control, as a click on Stop.
TEST_F(MainWindowTest, F12SendsStopFromAnEditBox) {
    ASSERT_NO_FATAL_FAILURE(OpenSimulator());
    const std::size_t before = (dialog.m_wndTraffic.Refresh(), dialog.m_wndTraffic.Rows().Size());
    test::Press(dialog, test::Key::F12, kIdHomeRpm);
    ui::ProcessEventsUntil([&] { return !SentFrames(dialog, before).empty(); }, 3000);
    EXPECT_EQ(SentFrames(dialog, before), std::vector<std::string>{kStopFrame});
}

// The console is modal to the main window only: the monitors beside it stay enabled, and F12 in the
// console sends the main window's Stop.
TEST_F(MainWindowTest, TheMonitorsStayLiveAndF12StopsFromTheConsole) {
    ASSERT_NO_FATAL_FAILURE(OpenSimulator());
    dialog.m_wndTrend.Open();
    const std::size_t before = (dialog.m_wndTraffic.Refresh(), dialog.m_wndTraffic.Rows().Size());
    bool mainBlocked = false, trendBlocked = true;
    ui::PostTask([&] {
        mainBlocked = test::IsBlockedByModal(dialog);
        trendBlocked = test::IsBlockedByModal(dialog.m_wndTrend);
        test::Press(dialog.m_dlgDebug, test::Key::F12, console_ids::kRegAddr);
        ui::ProcessEventsUntil([&] { return !SentFrames(dialog, before).empty(); }, 3000);
        test::Click(dialog.m_dlgDebug, console_ids::kExit);
    });
    test::Click(dialog, kIdSendModbusCmd);
    EXPECT_TRUE(mainBlocked);
    EXPECT_FALSE(trendBlocked);
    EXPECT_EQ(SentFrames(dialog, before), std::vector<std::string>{kStopFrame});
    dialog.m_wndTrend.DestroyWindow();
}

// A homing speed of "abc" is refused, by the field's caption, before anything is sent.
TEST_F(MainWindowTest, ASaveWithATextThatIsNoNumberSendsNothing) {
    ASSERT_NO_FATAL_FAILURE(OpenSimulator());
    test::Click(dialog, kIdReadParams);
    const std::size_t before = (dialog.m_wndTraffic.Refresh(), dialog.m_wndTraffic.Rows().Size());
    test::Type(dialog, kIdHomeRpm, "abc");
    test::Click(dialog, kIdSaveParams);
    EXPECT_TRUE(SentFrames(dialog, before).empty());
    EXPECT_EQ(messages, std::vector<std::string>{"找零速度[rpm]: \"abc\" 不是小数 (数字和小数点, 如 1.5)。未写入任何参数。"});
    EXPECT_TRUE(dialog.IsDlgItemEnabled(kIdSaveParams));
}

} // namespace
} // namespace vexlor::app

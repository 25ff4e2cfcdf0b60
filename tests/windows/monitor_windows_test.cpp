// The trend, traffic and ports windows as Windows programs: the native list view and canvas of the Win32
// window layer, on COM ports that Wine maps to the drive simulators (one answering, one silent).
// With VEXLOR_HOLD_MS set, each window stays on the screen that long (for a screenshot from outside).
#include "app/ports_window.h"
#include "app/traffic_window.h"
#include "app/trend_window.h"
#include "common/utc_text.h"
#include "modbus/transactions.h"
#include "serial/port_table.h"
#include "tests/windows/sim_com.h"
#include "ui/application.h"
#include "ui/canvas.h"
#include "ui/event_loop.h"
#include "ui/file_dialog.h"
#include "ui/list_view.h"
#include "ui/message_box.h"
#include "ui/test_input.h"
#include "ui/win32/dialog_impl.h"

#include <gtest/gtest.h>

#include "ui/win32/windows_api.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vexlor::app {
namespace {

using namespace std::chrono_literals;

// The tests open the trend, traffic and ports windows, click their buttons or send native list
// messages, and compare what the windows show with what they export. The fixture collects message
// boxes in `messages` and answers the save dialog from `answer`, so nothing waits for a user, but
// a test has to set `answer` before it clicks an export button. The traffic tests run real Modbus
// reads on a COM port and call Refresh before they count rows. Tests that need a simulator port
// are skipped when the environment names none.
std::string TempFile(const char *name) {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    std::wstring w = std::wstring(temp) + L"vexlor-" + std::to_wstring(GetCurrentProcessId()) + L"-";
    std::string path(w.begin(), w.end());
    return path + name;
}

std::string FileBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Pumps events instead of sleeping, so the window goes on painting while it is held; without the
// variable it returns at once.
void Hold() {
    if (const char *ms = std::getenv("VEXLOR_HOLD_MS"))
        ui::ProcessEventsFor(std::atoi(ms));
}

// The text the native list view itself shows in a cell (it asks the dialog through LVN_GETDISPINFOW).
std::wstring NativeCell(const ui::Dialog &dialog, int listId, int row, int column) {
    HWND list = dialog.impl().Control(listId);
    wchar_t text[512] = {};
    // The row travels in the message's first parameter and the column in iSubItem. The size counts
    // the terminator, so at most 511 characters of a cell come back.
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 512;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return text;
}

class MonitorWindowsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ui::SetMessageBoxHook([this](const std::string &text) { messages.push_back(text); });
        // The hook reads `answer` at each call, so one test can send several exports to different
        // files by assigning it between clicks.
        ui::SetSaveFileHook([this](const ui::SaveFileRequest &) { return answer; });
        ResetPortTable();
    }
    void TearDown() override {
        // Both hooks hold a pointer to this fixture, so they have to be cleared before it is
        // destroyed.
        ui::SetMessageBoxHook({});
        ui::SetSaveFileHook({});
    }
    // First member, so it is set up before the other members and outlives them; the windows are
    // locals of the test bodies and are gone before it ends.
    ui::PlatformSession session;
    std::vector<std::string> messages;
    std::optional<std::string> answer;
};

TEST_F(MonitorWindowsTest, TrendPlotsOnTheGdiCanvasAndExportsPngAndCsv) {
    CTrendWnd trend;
    trend.Open();
    ASSERT_TRUE(trend.IsWindowCreated());
    EXPECT_GT(ui::CanvasWidth(trend, trend_ids::kPlot), 400);
    // 100 polls at 500 ms steps run from t0 to t0 + 49.5 s, so the last one lies about half a
    // second in the past and none in the future.
    const auto t0 = TrendClock::now() - 50s;
    for (int i = 0; i < 100; ++i) {
        DriveStatusValues v;
        v.currentPos = i * 300;
        v.objectPos = 30000;
        v.objectRpm = 120.0f;
        v.runState = 1;
        trend.AddPoll(t0 + i * 500ms, v);
    }
    // The rate follows from the poll times, not from how fast the loop ran: 99 intervals in 49.5 s
    // give 2.0 per second.
    EXPECT_EQ(trend.GetDlgItemText(trend_ids::kStatus),
              "100 次查询, 最后 " + LocalClockMillis(t0 + 99 * 500ms) + ", 每秒 2.0 次");
    ui::ProcessEventsFor(100); // WM_PAINT of the canvas runs the plot on GDI
    Hold();

    answer = TempFile("trend.png");
    ui::test::Click(trend, trend_ids::kExportPng);
    EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages[0]);
    const std::string png = FileBytes(*answer);
    ASSERT_GT(png.size(), 100u);
    // The eight signature bytes that open a PNG file. They include \r\n, which is why FileBytes
    // reads in binary mode.
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    DeleteFileA(answer->c_str());

    answer = TempFile("trend.csv");
    ui::test::Click(trend, trend_ids::kExportCsv);
    const std::string csv = FileBytes(*answer);
    // rfind with position 0 matches at the start only, so the header has to be the first line.
    EXPECT_EQ(csv.rfind("time,status,error,currentPos,objectPos,runState,runStateText,objectRpm\n", 0),
              0u);
    // The last poll, i = 99: 99 x 300 = 29700, run state 1 as 0x0001 and 120.0f as 120, with the
    // error column empty. The search starts at the comma after the time, which differs from run to
    // run.
    EXPECT_NE(csv.find(",0,,29700,30000,0x0001,State:Run..[001]...,120\n"), std::string::npos) << csv;
    DeleteFileA(answer->c_str());
}

TEST_F(MonitorWindowsTest, TrafficListViewShowsAnExchangeAndAFailedOne) {
    const int good = vexlor::test::ComFromEnvironment("VEXLOR_SIM_COM");
    const int silent = vexlor::test::ComFromEnvironment("VEXLOR_SILENT_COM");
    if (good == 0 || silent == 0)
        GTEST_SKIP() << vexlor::test::MissingComMessage("VEXLOR_SIM_COM / VEXLOR_SILENT_COM");
    CTrafficWnd traffic;
    traffic.Open();
    FrameBuffer reply{};
    std::uint8_t sendStatus = 0;
    const int a = OpenPort(good, 9600, nullptr);
    ASSERT_GE(a, 0);
    EXPECT_EQ(ReadHoldingRegisters(ModbusLine{a, {}}, 1, 1000, 8, reply, sendStatus), kStatusOk);
    ClosePort(a);
    const int b = OpenPort(silent, 9600, nullptr);
    ASSERT_GE(b, 0);
    // The silent port gives status 1 instead of kStatusOk, and this read must still leave two
    // rows: the request and the missing reply.
    EXPECT_EQ(ReadHoldingRegisters(ModbusLine{b, {}}, 1, 1000, 8, reply, sendStatus), 1);
    // Refresh comes while port b is still open; its closing would add an eighth row to the seven
    // counted below.
    traffic.Refresh();
    // open, request, reply, close; open, request, no reply
    ASSERT_EQ(ui::ListGetRowCount(traffic, traffic_ids::kList), 7);
    HWND list = traffic.impl().Control(traffic_ids::kList);
    // The native control fetches its texts from the dialog on demand, so its own row count is
    // checked beside the layer's.
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 7);
    EXPECT_EQ(NativeCell(traffic, traffic_ids::kList, 1, kDirectionColumn), L"发送");
    // Slave 1, function 03, 8 registers from address 1000 (0x03e8), then the CRC: the arguments of
    // the first read.
    EXPECT_EQ(NativeCell(traffic, traffic_ids::kList, 1, kBytesColumn), L"01 03 03 e8 00 08 c4 7c");
    EXPECT_EQ(NativeCell(traffic, traffic_ids::kList, 2, kDirectionColumn), L"接收");
    EXPECT_EQ(NativeCell(traffic, traffic_ids::kList, 6, kSummaryColumn), L"no reply");
    EXPECT_TRUE(traffic.Rows().At(6).event.failed);
    ClosePort(b);
    traffic.Refresh();
    Hold();

    answer = TempFile("traffic.log");
    ui::test::Click(traffic, traffic_ids::kSave);
    const std::string log = FileBytes(*answer);
    // In the log ">" marks a sent frame and "<" the receiving side; a dash stands where no bytes
    // came.
    EXPECT_NE(log.find(" > 01 03 03 e8 00 08 c4 7c | slave 1, 03 read holding registers"), std::string::npos)
        << log;
    EXPECT_NE(log.find(" < - | no reply\n"), std::string::npos) << log;
    DeleteFileA(answer->c_str());
}

// The native list keeps its selection on the same rows while rows come; Ctrl+C in the list puts the
// selected rows whole on the clipboard.
TEST_F(MonitorWindowsTest, TrafficKeepsASelectionWhileRowsArrive) {
    const int good = vexlor::test::ComFromEnvironment("VEXLOR_SIM_COM");
    if (good == 0)
        GTEST_SKIP() << vexlor::test::MissingComMessage("VEXLOR_SIM_COM");
    CTrafficWnd traffic;
    traffic.Open();
    // Starts from an empty list, so that one open and three exchanges of two rows give exactly 7.
    traffic.OnBnClickedClear();
    const int a = OpenPort(good, 9600, nullptr);
    ASSERT_GE(a, 0);
    FrameBuffer reply{};
    std::uint8_t sendStatus = 0;
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(ReadHoldingRegisters(ModbusLine{a, {}}, 1, 1000, 8, reply, sendStatus), kStatusOk);
    traffic.Refresh();
    ASSERT_EQ(ui::ListGetRowCount(traffic, traffic_ids::kList), 7); // open, three exchanges
    // Row 0 is the open, rows 1 and 2 the first exchange, so 3 and 4 are the request and reply of
    // the second. The next read appends rows 7 and 8, which must not move or drop this selection.
    ui::ListSelectRows(traffic, traffic_ids::kList, {3, 4});
    ASSERT_EQ(ReadHoldingRegisters(ModbusLine{a, {}}, 1, 1000, 8, reply, sendStatus), kStatusOk);
    traffic.Refresh();
    EXPECT_EQ(ui::ListSelectedRows(traffic, traffic_ids::kList), (std::vector<int>{3, 4}));
    ClosePort(a);

    ui::ListSelectRows(traffic, traffic_ids::kList, {1, 2});
    HWND list = traffic.impl().Control(traffic_ids::kList);
    SetFocus(list);
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    // WM_KEYDOWN carries no modifier state, so Ctrl is marked as held in this thread's key table,
    // where the high bit means down. It is released again below, or later key messages in this
    // thread would still count as Ctrl combinations.
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    SendMessageW(list, WM_KEYDOWN, 'C', 1);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    std::wstring copied;
    if (OpenClipboard(nullptr)) {
        // The clipboard keeps ownership of this handle: the text is copied out before
        // CloseClipboard and the handle is not freed.
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            copied = static_cast<const wchar_t *>(GlobalLock(data));
            GlobalUnlock(data);
        }
        CloseClipboard();
    }
    const std::string expected = ui::ListSelectionText(traffic, traffic_ids::kList);
    EXPECT_FALSE(expected.empty());
    EXPECT_NE(copied.find(NativeCell(traffic, traffic_ids::kList, 1, kBytesColumn)), std::wstring::npos);
    // A tab shows that more than one column of the row was copied.
    EXPECT_NE(copied.find(L"\t"), std::wstring::npos);
}

TEST_F(MonitorWindowsTest, PortsListsTheComPortsWineKnows) {
    const int good = vexlor::test::ComFromEnvironment("VEXLOR_SIM_COM");
    if (good == 0)
        GTEST_SKIP() << vexlor::test::MissingComMessage("VEXLOR_SIM_COM");
    CPortsWnd ports;
    ports.Open();
    const std::string com = "COM" + std::to_string(good);
    bool found = false;
    for (int row = 0; row < ui::ListGetRowCount(ports, ports_ids::kList); ++row) {
        // Which other ports exist depends on the machine, so only the simulator's row is checked.
        if (ui::ListGetCellText(ports, ports_ids::kList, row, kPortColumn) != com)
            continue;
        found = true;
        EXPECT_EQ(ui::ListGetCellText(ports, ports_ids::kList, row, kStateColumn), "存在");
        // The device column holds the Win32 device path, for COM5 the text \\.\COM5.
        EXPECT_EQ(ui::ListGetCellText(ports, ports_ids::kList, row, kDeviceColumn), "\\\\.\\" + com);
    }
    EXPECT_TRUE(found) << com;
    Hold();
}

} // namespace
} // namespace vexlor::app

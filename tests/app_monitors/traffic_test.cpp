// The traffic window: the frames of real exchanges with the simulator, failures as rows of their own,
// the row limit, pause, clear and save in the --log format; and the main window's polls and the
// console's requests reaching it through the serial seam.
#include "app/debug_console_template.h"
#include "app/display_language.h"
#include "app/main_dialog_ids.h"
#include "app/traffic_summary.h"
#include "app/traffic_window.h"
#include "common/modbus_crc16.h"
#include "app/window_texts.h"
#include "modbus/transactions.h"
#include "serial/line_backend.h"
#include "serial/port_table.h"
#include "tests/app_drive/drive_window_fixture.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_process.h"
#include "ui/event_loop.h"
#include "ui/file_dialog.h"
#include "ui/list_view.h"
#include "ui/message_box.h"
#include "ui/test_input.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

namespace vexlor::app::test {
namespace {

namespace id = traffic_ids;
using Bytes = std::vector<std::uint8_t>;

// A path that cannot be opened gives an empty string instead of an error, so a save that wrote
// nothing shows up in the caller's own checks, such as a line count of 0 instead of 3.
std::string ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives each test a simulator of its own, an open traffic window and an open port in `slot`. The
// tests then make exchanges with Read and look at the list's cells or at the kept rows behind
// them.
class TrafficWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetPortTable();
        // The hook reads `answer` when the dialog would be shown, so a test sets the path just
        // before it clicks Save. It holds `this`, which is why TearDown puts an empty hook in its
        // place before the fixture goes away.
        ui::SetSaveFileHook([this](const ui::SaveFileRequest &) { return answer; });
        traffic = std::make_unique<CTrafficWnd>();
        // The window is opened before the port, because the tests count the port's "open" entry as
        // row 0 and number the frames from row 1.
        traffic->Open();
        slot = OpenPortPath(sim.devicePath(), 9600, nullptr);
        ASSERT_GE(slot, 0);
    }
    void TearDown() override {
        ClosePort(slot);
        traffic.reset();
        ui::SetSaveFileHook({});
    }
    // One function 03 exchange with slave 1 through the same transaction code the program uses.
    // Only the status comes back; the reply bytes are dropped, since the tests read them from the
    // window.
    TransactionStatus Read(std::uint16_t reg, std::uint16_t count) {
        FrameBuffer reply{};
        std::uint8_t sendStatus = 0;
        return ReadHoldingRegisters(ModbusLine{slot, {}}, 1, reg, count, reply, sendStatus);
    }
    std::string Cell(int row, int column) const {
        return ui::ListGetCellText(*traffic, id::kList, row, column);
    }
    int Rows() const { return ui::ListGetRowCount(*traffic, id::kList); }

    vexlor::test::ScratchDir scratch;
    vexlor::test::SimProcess sim;
    std::unique_ptr<CTrafficWnd> traffic;
    int slot = -1;
    // Without a value it stands for a dialog the user cancelled.
    std::optional<std::string> answer;
};

TEST_F(TrafficWindowTest, ShowsEachFrameOfAnExchangeAndAFailedOneAsItsOwnRows) {
    EXPECT_EQ(traffic->GetWindowText(), "通信监视");
    ASSERT_EQ(Read(3000, 1), kStatusOk);
    // Each fault is set for a single exchange, so it has to be ordered right before the Read it is
    // meant for. The request still goes out in both cases: rows 3 and 5 are requests, rows 4 and 6
    // are what became of them.
    ASSERT_EQ(sim.Command("silent:count=1").rfind("ok", 0), 0u);
    EXPECT_EQ(Read(3001, 1), 1);
    ASSERT_EQ(sim.Command("badcrc:count=1").rfind("ok", 0), 0u);
    EXPECT_EQ(Read(3001, 1), 2);
    traffic->Refresh();
    ASSERT_EQ(Rows(), 7); // open, then three requests with their replies
    EXPECT_EQ(ui::ListGetColumnCaption(*traffic, id::kList, kBytesColumn), "数据");
    EXPECT_EQ(Cell(0, kDirectionColumn), "串口");
    EXPECT_EQ(Cell(0, kSummaryColumn), "open " + sim.devicePath() + " at 9600 bit/s");
    EXPECT_TRUE(std::regex_match(Cell(1, kTimeColumn), std::regex(R"(\d\d:\d\d:\d\d\.\d\d\d)")))
        << Cell(1, 0);
    EXPECT_EQ(Cell(1, kDirectionColumn), "发送");
    EXPECT_EQ(Cell(1, kBytesColumn), "01 03 0b b8 00 01 06 0b");
    EXPECT_EQ(Cell(1, kSummaryColumn), "从站 1: 读 设备地址");
    EXPECT_EQ(Cell(2, kDirectionColumn), "接收");
    EXPECT_EQ(Cell(2, kSummaryColumn), "设备地址 = 1");
    EXPECT_FALSE(traffic->Rows().At(2).event.failed);
    // The silent drive: a row of its own, in red.
    EXPECT_EQ(Cell(4, kBytesColumn), "-");
    EXPECT_EQ(Cell(4, kSummaryColumn), "no reply");
    EXPECT_TRUE(traffic->Rows().At(4).event.failed);
    EXPECT_NE(Cell(6, kSummaryColumn).find("CRC bad"), std::string::npos) << Cell(6, kSummaryColumn);
    EXPECT_TRUE(traffic->Rows().At(6).event.failed);
    EXPECT_EQ(traffic->GetDlgItemText(id::kStatus), "7 行");
}

struct SummaryCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold no
    // blanks or punctuation, as GoogleTest demands.
    const char *name;
    Bytes request;
    Bytes reply; // empty: the summary of the request
    const char *chinese;
    const char *english; // "" where it is the tap's plain summary
};

class DriveSummaryTest : public ::testing::TestWithParam<SummaryCase> {};

// Modbus RTU sends the CRC low byte first, unlike the register values. For 01 03 0b b8 00 01 the
// CRC is 0x0b06, so the frame ends in 06 0b. The frame is taken by value, so the caller's bytes
// stay as they were.
Bytes WithCrc(Bytes frame) {
    const std::uint16_t crc = ModbusCrc16(frame.data(), static_cast<std::int32_t>(frame.size()));
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
    return frame;
}

// The registers by name in the window's language, 32-bit values joined; what does not read so (a bad
// CRC, an exception) is left to the tap's summary.
TEST_P(DriveSummaryTest, NamesTheRegistersAndJoinsPairs) {
    const SummaryCase &c = GetParam();
    TrafficEvent event;
    event.direction = c.reply.empty() ? TrafficDirection::Sent : TrafficDirection::Received;
    event.bytes = c.reply.empty() ? c.request : c.reply;
    // The request goes along with a reply because a function 03 reply carries no register address:
    // only the request tells that the data begins at 1000, for example.
    EXPECT_EQ(DriveSummary(event, &c.request, false), c.chinese);
    EXPECT_EQ(DriveSummary(event, &c.request, true), c.english);
}

// Registers and values are high byte first, pairs high word first. 0x03E8 is register 1000, and
// its eight registers are three pairs and two single ones. In StatusReply 00 03 21 90 is
// 0x00032190 = 205200, and 42 F0 00 00 is the float 120.0. PairCutOff asks for only the first half
// of a pair, so the value cannot be joined and the register keeps its number. BadCrc is written
// without WithCrc to keep its wrong check bytes, and Exception has 0x83, function 3 with the top
// bit set.
INSTANTIATE_TEST_SUITE_P(
    Frames, DriveSummaryTest,
    ::testing::Values(
        SummaryCase{"StatusRequest", WithCrc({1, 3, 0x03, 0xE8, 0, 8}), {},
                    "从站 1: 读 当前位置, 目标位置, 运行状态, 目标速度, 1007",
                    "slave 1: read current position, target position, run state, target speed, 1007"},
        SummaryCase{"StatusReply", WithCrc({1, 3, 0x03, 0xE8, 0, 8}),
                    WithCrc({1, 3, 16, 0, 3, 0x21, 0x90, 0, 3, 0x21, 0x90, 0, 1, 0x42, 0xF0, 0, 0, 0, 0}),
                    "当前位置 = 205200, 目标位置 = 205200, 运行状态 = 0x0001, 目标速度 = 120.0, 1007=0",
                    "current position = 205200, target position = 205200, run state = 0x0001, target speed = "
                    "120.0, 1007=0"},
        SummaryCase{"HomingSpeedWrite", WithCrc({1, 0x10, 0x0B, 0xDC, 0, 2, 4, 0x43, 0x96, 0, 0}), {},
                    "从站 1: 写 找零速度[rpm] = 300.0", "slave 1: write homing speed = 300.0"},
        SummaryCase{"StopEcho", WithCrc({1, 6, 0x07, 0xD1, 0, 1}), WithCrc({1, 6, 0x07, 0xD1, 0, 1}),
                    "已确认: 停止 = 1", "confirmed: stop = 1"},
        SummaryCase{"PairCutOff", WithCrc({1, 3, 0x03, 0xE8, 0, 1}), WithCrc({1, 3, 2, 0, 3}), "1000=3",
                    "1000=3"},
        SummaryCase{"BadCrc", WithCrc({1, 3, 0x0B, 0xB8, 0, 1}), Bytes{1, 3, 2, 0, 1, 0, 0}, "", ""},
        SummaryCase{"Exception", WithCrc({1, 3, 0x0B, 0xB8, 0, 1}), WithCrc({1, 0x83, 2}), "", ""}),
    [](const ::testing::TestParamInfo<SummaryCase> &p) { return std::string(p.param.name); });

TEST_F(TrafficWindowTest, SaveWritesTheLogFormat) {
    ASSERT_EQ(Read(3000, 1), kStatusOk);
    answer = scratch.File("traffic.log");
    ui::test::Click(*traffic, id::kSave);
    const std::string log = ReadFile(*answer);
    // The request is fixed byte for byte, the reply only up to its byte count. regex_match has to
    // cover the whole line, so extra text before the time stamp fails too.
    const std::regex line(
        R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z (open .*|> 01 03 0b b8 00 01 06 0b \| .*|< 01 03 02 .* \| .*))");
    std::istringstream lines(log);
    std::string l;
    int count = 0;
    while (std::getline(lines, l)) {
        EXPECT_TRUE(std::regex_match(l, line)) << l;
        ++count;
    }
    // The port's open, the request and the reply. The newline at the end of the file does not
    // count as a fourth line, because getline reports no empty line after it.
    EXPECT_EQ(count, 3);
}

TEST_F(TrafficWindowTest, PauseKeepsNothingClearEmptiesTheRowsAreBounded) {
    ui::test::Click(*traffic, id::kPause);
    EXPECT_EQ(traffic->GetDlgItemText(id::kPause), "继续");
    ASSERT_EQ(Read(3000, 1), kStatusOk);
    traffic->Refresh();
    EXPECT_EQ(Rows(), 1); // only the open
    // The two frames are the request and the reply of the one exchange made during the pause. They
    // are counted but not kept.
    EXPECT_EQ(traffic->GetDlgItemText(id::kStatus), "1 行, 暂停中未记录 2 帧");
    // Recording has to be on again before the long run below, and the rows cleared, so that the
    // run alone decides which rows are dropped.
    ui::test::Click(*traffic, id::kPause);
    ui::test::Click(*traffic, id::kClear);
    EXPECT_EQ(Rows(), 0);

    // 5 001 exchanges are 10 002 rows: the first two go.
    for (int i = 0; i < 5001; ++i)
        ASSERT_EQ(Read(static_cast<std::uint16_t>(3000 + i % 2), 1), kStatusOk);
    traffic->Refresh();
    EXPECT_EQ(Rows(), 10000);
    EXPECT_EQ(traffic->Rows().Size(), kMaxTrafficRows);
    // The registers alternate so that the drop can be seen: had no row gone, 3000 would be asked
    // for here, and had only one gone, this would be a reply.
    EXPECT_EQ(Cell(0, kBytesColumn), "01 03 0b b9 00 01 57 cb"); // the second request, 3001
    EXPECT_TRUE(ui::ListShowsLastRow(*traffic, id::kList));
}

// Rows arriving keep the operator's selection on its rows, also when the full ring drops its oldest;
// the list follows the end only while it shows the end; Ctrl+C copies the selected rows whole.
TEST_F(TrafficWindowTest, ASelectionStaysOnItsRowsWhileRowsArrive) {
    // Every request asks for a different register, so a request's bytes tell which exchange a row
    // belongs to.
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(Read(static_cast<std::uint16_t>(3000 + i), 1), kStatusOk);
    traffic->Refresh();
    ASSERT_EQ(Rows(), 41); // the open, then 20 requests and replies
    // Exchange i has its request in row 1 + 2i and its reply in row 2 + 2i, so these two rows are
    // the last exchange, i = 19.
    ui::ListSelectRows(*traffic, id::kList, {39, 40});
    const std::string request = Cell(39, kBytesColumn);
    EXPECT_EQ(request.rfind("01 03 0b cb 00 01", 0), 0u) << request; // 3019

    ASSERT_EQ(Read(3000, 1), kStatusOk);
    traffic->Refresh();
    // Now 43 rows, far below the limit: nothing was dropped, so the row numbers must not change.
    EXPECT_EQ(ui::ListSelectedRows(*traffic, id::kList), (std::vector<int>{39, 40}));

    // The ring is full and drops its oldest: the selection moves up with its rows.
    for (int i = 0; i < 4984; ++i)
        ASSERT_EQ(Read(3000, 1), kStatusOk);
    // 43 rows and 2 * 4984 = 9968 new ones make 10011, which is 11 over the limit. The selected
    // rows 39 and 40 therefore become 28 and 29.
    traffic->Refresh();
    ASSERT_EQ(Rows(), 10000);
    const std::vector<int> selected = ui::ListSelectedRows(*traffic, id::kList);
    ASSERT_EQ(selected, (std::vector<int>{28, 29}));
    // The right row numbers alone would not prove much; the same bytes show that the selection
    // still lies on the same frame.
    EXPECT_EQ(Cell(28, kBytesColumn), request);

    // What Ctrl+C copies: the whole rows, cells by tabs.
    const std::string copied = ui::ListSelectionText(*traffic, id::kList);
    EXPECT_EQ(copied, Cell(28, kTimeColumn) + "\t发送\t" + request + "\t" + Cell(28, kSummaryColumn) + "\n" +
                          Cell(29, kTimeColumn) + "\t接收\t" + Cell(29, kBytesColumn) + "\t" +
                          Cell(29, kSummaryColumn) + "\n");
}

TEST_F(TrafficWindowTest, EveryTextHasItsEnglish) {
    ASSERT_EQ(Read(3000, 1), kStatusOk);
    traffic->Refresh();
    // The language is shared by the whole process and is set back at the end, since other tests
    // compare Chinese texts. Only EXPECT is used in between, so a failed check does not skip that.
    ShowLanguage(Language::English);
    traffic->RefreshLanguage();
    EXPECT_EQ(traffic->GetWindowText(), "Traffic");
    for (const ui::ControlTemplate &c : TrafficTemplate().controls)
        if (c.caption && *c.caption) {
            EXPECT_TRUE(EnglishText(c.caption)) << c.caption;
        }
    for (int column = 0; column < ui::ListGetColumnCount(*traffic, id::kList); ++column)
        EXPECT_TRUE(EnglishText(ui::ListGetColumnCaption(*traffic, id::kList, column))) << column;
    // The cells and the status keep their Chinese text even now; it is translated when it is
    // shown, which InShownLanguage does here.
    EXPECT_EQ(InShownLanguage(Cell(0, kDirectionColumn)), "Port");
    EXPECT_EQ(InShownLanguage(Cell(1, kDirectionColumn)), "Sent");
    EXPECT_EQ(InShownLanguage(Cell(2, kDirectionColumn)), "Received");
    EXPECT_EQ(InShownLanguage(traffic->GetDlgItemText(id::kStatus)), "3 rows");
    EXPECT_EQ(InShownLanguage("3 行, 暂停中未记录 2 帧"), "3 rows, 2 frames not kept while paused");
    ShowLanguage(Language::Chinese);
}

// The main window's polls and the console's requests pass the same seam.
using TrafficFromMainWindowTest = DriveWindowTest;

TEST_F(TrafficFromMainWindowTest, PollsAndConsoleRequestsShow) {
    OpenOnSimulator();
    dialog->m_wndTraffic.Open();
    Click(kIdPolling);
    ASSERT_TRUE(WaitFor([&] { return Text(kIdStateLine) == "State:Idle[000]"; }));
    // Polling goes off again once a poll has been answered, so that the console's exchange is the
    // last one in the list.
    Click(kIdPolling);
    // The console, modal, sends one function 03 request of its own.
    ui::PostTask([&] {
        ui::test::Type(dialog->m_dlgDebug, console_ids::kRegAddr, "3000");
        ui::test::Type(dialog->m_dlgDebug, console_ids::kRegCount, "2");
        ui::test::Type(dialog->m_dlgDebug, console_ids::kCommAddr, "1");
        ui::test::Click(dialog->m_dlgDebug, console_ids::kRead03);
        dialog->m_dlgDebug.EndDialog(ui::kIdCancel);
    });
    // This click does not return until the console is closed, so the task that works and closes it
    // had to be posted first.
    Click(kIdSendModbusCmd);
    CTrafficWnd &traffic = dialog->m_wndTraffic;
    traffic.Refresh();
    const int rows = ui::ListGetRowCount(traffic, id::kList);
    ASSERT_GE(rows, 4);
    EXPECT_EQ(ui::ListGetCellText(traffic, id::kList, rows - 2, kBytesColumn), "01 03 0b b8 00 02 46 0a");
    EXPECT_EQ(ui::ListGetCellText(traffic, id::kList, rows - 1, kDirectionColumn), "接收");
    bool poll = false;
    // How many polls went out before the state line changed is not fixed, so the poll's request,
    // eight registers from 1000, is searched for in all rows.
    for (int r = 0; r < rows; ++r)
        poll = poll || ui::ListGetCellText(traffic, id::kList, r, kBytesColumn) == "01 03 03 e8 00 08 c4 7c";
    EXPECT_TRUE(poll);
}

} // namespace
} // namespace vexlor::app::test

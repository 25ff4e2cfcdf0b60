// Faults of the window layer found by use: clicks on the rest of a check box's rectangle, the console's
// owner, group box frames, and echo lines that stayed old while a handler held the thread.
#include "app/dialog_reporter.h"
#include "app/main_dialog_ids.h"
#include "tests/app/main_window_fixture.h"
#include "ui/event_loop.h"
#include "ui/test_input.h"
#include "ui/test_window_view.h"

namespace vexlor::app::test {
namespace {

class WindowFaultsTest : public MainWindowFixture {};

struct ClickCase {
    int id;
    int initial; // the state before the click
};

class WholeRectangleClickTest : public MainWindowFixture, public ::testing::WithParamInterface<ClickCase> {};

// As on the native dialog, a click right of the caption, still inside the template's rectangle, toggles
// a check box (1011 "停止锁机" is 65 units wide for a short caption) and checks a radio button.
TEST_P(WholeRectangleClickTest, RightOfTheCaptionCounts) {
    Start();
    const ClickCase &c = GetParam();
    const ui::test::PixelRect r = ui::test::Geometry(*dialog, c.id);
    ui::test::ClickAt(*dialog, c.id, r.width - 2, r.height / 2);
    EXPECT_NE(dialog->IsDlgButtonChecked(c.id), c.initial);
}

INSTANTIATE_TEST_SUITE_P(Buttons, WholeRectangleClickTest,
                         ::testing::Values(ClickCase{kIdHoldWhenStopped, ui::kUnchecked},
                                           ClickCase{kIdReverseDirection, ui::kUnchecked},
                                           ClickCase{kIdPolling, ui::kUnchecked},
                                           ClickCase{kIdZeroLow, ui::kUnchecked}),
                         [](const ::testing::TestParamInfo<ClickCase> &p) {
                             return "Id" + std::to_string(p.param.id);
                         });

TEST_F(WindowFaultsTest, TheConsoleIsOwnedByTheMainWindow) {
    Start();
    ui::test::Focus(*dialog, kIdCommAddr); // the main window is the active one, as when the operator clicks
    bool owned = false;
    ui::PostTask([&] {
        owned = ui::test::IsOwnedBy(dialog->m_dlgDebug, *dialog);
        ui::test::CloseBox(dialog->m_dlgDebug);
    });
    ui::test::Click(*dialog, kIdSendModbusCmd);
    EXPECT_TRUE(owned);
}

// Titled or not, a group box's frame starts half a text line below its top, with the caption standing
// in that line, so frames of the same template row line up (the untitled connection row box and the
// "可设置参数" box below it).
TEST_F(WindowFaultsTest, GroupBoxFramesStartHalfALineDown) {
    Start();
    const std::vector<ui::test::GroupFrame> frames = ui::test::GroupBoxFrames(*dialog);
    ASSERT_FALSE(frames.empty());
    for (const ui::test::GroupFrame &f : frames) {
        EXPECT_NEAR(f.lineY, f.fontHeight / 2, 1) << "\"" << f.caption << "\"";
    }
}

// A handler that holds the thread (a read of a silent drive takes about ten seconds) still shows each
// new echo line and status line at once; nothing else is handled meanwhile.
TEST_F(WindowFaultsTest, EchoAndStatusLinesPaintWhileTheHandlerHoldsTheThread) {
    Start();
    ui::ProcessEventsFor(50); // the first paint of the window
    ui::test::PaintCounter sendPaints(*dialog, kIdSendLine);
    ui::test::PaintCounter receivePaints(*dialog, kIdReceiveLine);
    bool taskRan = false;
    ui::PostTask([&] { taskRan = true; });

    ModbusLine line = dialog->MakeModbusLine();
    line.echo.sendLine("发送功能码[03]: 01 03 0b b8 00 0a c6 0e");
    EXPECT_EQ(sendPaints.Count(), 1);
    line.echo.receiveLine("返回03[25]: 01 03");
    EXPECT_EQ(receivePaints.Count(), 1);
    DialogReporter(*dialog, kIdReceiveLine).ShowStatusLine("1");
    EXPECT_EQ(receivePaints.Count(), 2);
    EXPECT_FALSE(taskRan) << "an event was handled while the handler held the thread";
    EXPECT_EQ(dialog->GetDlgItemText(kIdReceiveLine), "1");
    ui::ProcessEventsUntil([&] { return taskRan; }, 1000);
}

} // namespace
} // namespace vexlor::app::test

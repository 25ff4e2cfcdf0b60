// Stop is never lost behind the drive's work: a click on 1026 "停止" (or F12) while a read, a save or a
// default load holds the window thread goes out at the next gap between two exchanges, and the work
// then goes on with its own steps.
#include "app/debug_console_template.h"
#include "app/main_dialog_ids.h"
#include "tests/app_drive/drive_window_fixture.h"
#include "ui/event_loop.h"
#include "ui/test_input.h"
#include "ui/test_window_view.h"

#include <algorithm>

namespace vexlor::app::test {
namespace {

const char *const kStopFrame = "01 06 07 d1 00 01 19 47";
const char *const kStoreFrame = "01 06 0f a2 00 00 2b 3c";
const char *const kSaved =
    "The parameter is written successfully. If you change the address or baud rate, restart the device";

class StopDuringWorkTest : public DriveWindowTest {
  protected:
    // Clicks id once delayMs have passed, from whatever event loop runs then (a gap of the work).
    void ClickAfter(int id, int delayMs) {
        ui::PostTaskAfter(delayMs, [this, id] { Click(id); });
    }
    // The frames the simulator received after the first `skip`.
    std::vector<std::string> FramesAfter(std::size_t skip) const {
        std::vector<std::string> frames = ReceivedFrames();
        frames.erase(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(std::min(skip, frames.size())));
        return frames;
    }
};

std::ptrdiff_t IndexOf(const std::vector<std::string> &frames, const std::string &frame) {
    const auto it = std::find(frames.begin(), frames.end(), frame);
    return it == frames.end() ? -1 : it - frames.begin();
}

// One second into a save the line is still being drained (4 s on a quiet line): the stop goes out at
// once, before step 1, and the save then writes all twelve steps and reports its success.
TEST_F(StopDuringWorkTest, StopOneSecondIntoASaveGoesOutBeforeTheStoreCommand) {
    OpenOnSimulator();
    Click(kIdReadParams);
    const std::size_t before = ReceivedFrames().size();
    ClickAfter(kIdStop, 1000);
    Click(kIdSaveParams);

    const std::vector<std::string> frames = FramesAfter(before);
    ASSERT_EQ(frames.size(), 13u) << "the stop and the save's twelve steps";
    EXPECT_EQ(frames.front(), kStopFrame) << "sent during the drain, not after it";
    EXPECT_EQ(std::count(frames.begin(), frames.end(), kStopFrame), 1);
    EXPECT_LT(IndexOf(frames, kStopFrame), IndexOf(frames, kStoreFrame));
    EXPECT_EQ(frames.back(), kStoreFrame);
    EXPECT_EQ(messages, std::vector<std::string>{kSaved});
    EXPECT_TRUE(Enabled(kIdSaveParams));
    EXPECT_FALSE(dialog->IsStopPending());
}

// A silent drive holds each of the read's four blocks for its whole time-out: a stop clicked during the
// first goes out right after it, and the read goes on with blocks 2 to 4.
TEST_F(StopDuringWorkTest, StopDuringAReadWithoutReplyGoesOutAfterTheFirstBlock) {
    OpenOnSimulator();
    Fault("silent");
    ClickAfter(kIdStop, 300);
    Click(kIdReadParams);

    EXPECT_EQ(ReceivedFrames(),
              (std::vector<std::string>{"01 03 0b b8 00 04 c6 08", kStopFrame, "01 03 0b c2 00 0b a7 d5",
                                        "01 03 0b d1 00 04 16 14", "01 03 0b dc 00 04 87 d7"}));
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(Enabled(kIdReadParams));
}

// F12 sends the stop from anywhere in the main window: from an edit box when nothing runs, and during a
// save, where it is kept for the next gap as a click is.
TEST_F(StopDuringWorkTest, F12SendsStopAtAnyTime) {
    OpenOnSimulator();
    ui::test::Press(*dialog, ui::test::Key::F12, kIdCommAddr);
    EXPECT_EQ(ReceivedFrames(), std::vector<std::string>{kStopFrame});
    EXPECT_EQ(Text(kIdSendLine), "Send[Function Code:06]: 01 06 07 d1 00 01 19 47") << "echoed as any request";

    Click(kIdReadParams);
    const std::size_t before = ReceivedFrames().size();
    ui::PostTaskAfter(500, [this] { ui::test::Press(*dialog, ui::test::Key::F12, kIdHomeRpm); });
    Click(kIdSaveParams);
    const std::vector<std::string> frames = FramesAfter(before);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.front(), kStopFrame);
    EXPECT_EQ(frames.back(), kStoreFrame);
}

// While the work holds the thread, the window takes no other command: a second click on a motion button
// and the status timer wait until it has ended, so nothing else comes between the save's steps.
TEST_F(StopDuringWorkTest, NothingButStopComesBetweenTheStepsOfASave) {
    OpenOnSimulator();
    Click(kIdReadParams);
    Click(kIdPolling); // polling on: ticks fall due during the save
    const std::size_t before = ReceivedFrames().size();
    ClickAfter(kIdHome, 500);
    Click(kIdSaveParams);
    const std::vector<std::string> frames = FramesAfter(before);
    ASSERT_GE(frames.size(), 12u);
    EXPECT_EQ(frames.back(), kStoreFrame) << "no poll and no homing between the steps";
    EXPECT_EQ(frames.size(), 12u);
}

TEST_F(StopDuringWorkTest, TheStopButtonsTipNamesF12) {
    Start();
    const std::optional<std::string> tip = ui::test::HoverToolTip(*dialog, kIdStop);
    ASSERT_TRUE(tip.has_value());
    EXPECT_NE(tip->find("F12"), std::string::npos) << *tip;
}

// The console is modal to the main window only: the monitors beside it take their input, and F12 in
// the console sends the main window's Stop.
TEST_F(StopDuringWorkTest, TheMonitorsStayLiveWhileTheConsoleIsOpen) {
    OpenOnSimulator();
    dialog->m_wndTrend.Open();
    dialog->m_wndTraffic.Open();
    bool mainBlocked = false, trendBlocked = true, trafficBlocked = true, paused = false;
    ui::PostTask([&] {
        mainBlocked = ui::test::IsBlockedByModal(*dialog);
        trendBlocked = ui::test::IsBlockedByModal(dialog->m_wndTrend);
        trafficBlocked = ui::test::IsBlockedByModal(dialog->m_wndTraffic);
        ui::test::Click(dialog->m_wndTraffic, traffic_ids::kPause);
        paused = dialog->m_wndTraffic.Rows().Paused();
        ui::test::Click(dialog->m_wndTraffic, traffic_ids::kPause);
        ui::test::Press(dialog->m_dlgDebug, ui::test::Key::F12, console_ids::kRegAddr);
        ui::test::Click(dialog->m_dlgDebug, console_ids::kExit);
    });
    Click(kIdSendModbusCmd);
    EXPECT_TRUE(mainBlocked);
    EXPECT_FALSE(trendBlocked);
    EXPECT_FALSE(trafficBlocked);
    EXPECT_TRUE(paused);
    EXPECT_EQ(ReceivedFrames(), std::vector<std::string>{kStopFrame});
}

// The console keeps the reply of its own request in its own window (label 1054), where the main
// window's next poll cannot overwrite it; a request without reply says so there.
TEST_F(StopDuringWorkTest, TheConsoleShowsTheReplyOfItsOwnRequest) {
    OpenOnSimulator();
    Click(kIdPolling);
    std::string reply, afterPolls, failed;
    ui::PostTask([&] {
        CDebugModbusCmd &console = dialog->m_dlgDebug;
        ui::test::Type(console, console_ids::kCommAddr, "1");
        ui::test::Type(console, console_ids::kRegAddr, "3001");
        ui::test::Type(console, console_ids::kRegCount, "1");
        ui::test::Click(console, console_ids::kRead03);
        reply = console.GetDlgItemText(console_ids::kReplyLine);
        // Polls run meanwhile and rewrite the main window's echo lines.
        ui::ProcessEventsUntil([&] { return Text(kIdReceiveLine).rfind("返回03[21]", 0) == 0; }, 3000);
        afterPolls = console.GetDlgItemText(console_ids::kReplyLine);
        ui::test::Type(console, console_ids::kCommAddr, "9"); // no drive answers at 9
        ui::test::Click(console, console_ids::kWrite06);
        failed = console.GetDlgItemText(console_ids::kReplyLine);
        ui::test::Click(console, console_ids::kExit);
    });
    Click(kIdSendModbusCmd);
    EXPECT_EQ(reply, "返回码03[7]: 01 03 02 00 10 b9 88");
    EXPECT_EQ(afterPolls, reply);
    EXPECT_EQ(failed, "1: no reply (fewer than 3 bytes arrived)");
}

} // namespace
} // namespace vexlor::app::test

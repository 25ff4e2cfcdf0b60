// Timer 3041 and check box 1033 "查询运行参数": the four run-state labels follow the simulated motor;
// failures show the bare status in 1004; a poll that could not send ends the polling.
#include "app/main_dialog_ids.h"
#include "serial/port_table.h"
#include "tests/app_drive/drive_window_fixture.h"
#include "tests/support/pty_pair.h"
#include "ui/event_loop.h"

#include <set>

namespace vexlor::app::test {
namespace {

using PollingTest = DriveWindowTest;

TEST_F(PollingTest, LabelsFollowAMovingMotorUntilItIsIdle) {
    OpenOnSimulator();
    // 30 rpm at subdivision 16 is 1600 steps/s: one revolution forward takes two seconds.
    Type(kIdNewRpm, "30");
    Click(kIdChangeSpeed);
    Type(kIdMoveSteps, "3200");
    Click(kIdForward);
    Click(kIdPolling);

    std::set<std::string> positions;
    const auto seen = [&] {
        positions.insert(Text(kIdCurPosLine));
        return Text(kIdStateLine) == "State:Run..[001]...";
    };
    ASSERT_TRUE(WaitFor(seen)) << Text(kIdStateLine);
    EXPECT_EQ(Text(kIdObjectPosLine), "Object Pos:3200");
    EXPECT_EQ(Text(kIdObjectRpmLine), "ObjectRpm：30.0");
    ASSERT_TRUE(WaitFor([&] {
        positions.insert(Text(kIdCurPosLine));
        return Text(kIdStateLine) == "State:Idle[000]";
    })) << Text(kIdStateLine);
    EXPECT_EQ(Text(kIdCurPosLine), "Current Pos:3200");
    positions.erase("CurPos:");
    positions.erase("Current Pos:3200");
    EXPECT_FALSE(positions.empty()) << "no position on the way was shown";
    EXPECT_TRUE(Checked(kIdPolling));
    EXPECT_EQ(Text(kIdSendLine), "发送功能码[03]: 01 03 03 e8 00 08 c4 7c");
    EXPECT_EQ(Text(kIdReceiveLine).rfind("返回03[21]: 01 03 10 00 00 0c 80", 0), 0u) << Text(kIdReceiveLine);
}

TEST_F(PollingTest, UncheckedBoxPollsNothing) {
    OpenOnSimulator();
    ui::ProcessEventsFor(1200); // two ticks or more
    EXPECT_EQ(SimRequests(), 0);
    EXPECT_EQ(Text(kIdStateLine), "State:");
}

TEST_F(PollingTest, SilentDriveShowsOneAndKeepsTheLastValues) {
    OpenOnSimulator();
    Click(kIdPolling);
    ASSERT_TRUE(WaitFor([&] { return Text(kIdStateLine) == "State:Idle[000]"; }));
    Fault("silent");
    ASSERT_TRUE(WaitFor([&] { return Text(kIdReceiveLine) == "1"; }, 8000)) << Text(kIdReceiveLine);
    EXPECT_EQ(Text(kIdStateLine), "State:Idle[000]");
    EXPECT_EQ(Text(kIdCurPosLine), "Current Pos:0");
    EXPECT_EQ(Text(kIdObjectRpmLine), "ObjectRpm：120.0");
    EXPECT_TRUE(Checked(kIdPolling)) << "the next tick polls again";
    EXPECT_TRUE(messages.empty());
}

// Closing the port stops the timer; a read restarts it. With 1033 checked, the next tick cannot send
// and ends the polling.
TEST_F(PollingTest, ClosedPortShowsFourAndUnchecksTheBox) {
    OpenOnSimulator();
    Click(kIdOpenClose);
    ASSERT_FALSE(dialog->IsTimerRunning(kStatusTimerId));
    Click(kIdReadParams);
    EXPECT_EQ(Text(kIdReceiveLine), "4  1[length<3]  2[LRC] 3[length erro]");
    EXPECT_TRUE(dialog->IsTimerRunning(kStatusTimerId));
    EXPECT_TRUE(Enabled(kIdSaveParams));

    Click(kIdPolling);
    ASSERT_TRUE(WaitFor([&] { return !Checked(kIdPolling); })) << Text(kIdReceiveLine);
    EXPECT_EQ(Text(kIdReceiveLine), "4");
    EXPECT_EQ(Text(kIdStateLine), "State:");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(SimRequests(), 0);
}

// The write-error box of the poll's own request runs a loop in which ticks arrive: they find a poll
// running and send nothing (no second write, so no second box).
TEST_F(PollingTest, TicksInsideThePollsWriteErrorBoxDoNothing) {
    vexlor::test::PtyPair pty;
    ASSERT_NO_FATAL_FAILURE(OpenOnHungUpLine(pty));
    onMessage = [](const std::string &) { ui::ProcessEventsFor(1200); };
    Click(kIdPolling);
    ASSERT_TRUE(WaitFor([&] { return !Checked(kIdPolling); }));
    EXPECT_EQ(messages, std::vector<std::string>{kWriteErrorText});
    EXPECT_EQ(Text(kIdReceiveLine), "4");
    EXPECT_FALSE(dialog->m_bPolling);
}

} // namespace
} // namespace vexlor::app::test

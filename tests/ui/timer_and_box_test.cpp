// Timers and message boxes of the window layer: delivery by ID, merging while busy, ticks inside the
// nested loops of message boxes and modal dialogs, and the hook that lets a test answer boxes.
#include "tests/ui/layer_test_dialog.h"
#include "ui/event_loop.h"
#include "ui/message_box.h"
#include "ui/test_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace vexlor::ui::test {
namespace {

int Count(const std::vector<int> &ticks, int id) {
    return static_cast<int>(std::count(ticks.begin(), ticks.end(), id));
}

class TimerTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dialog.Create()); }
    void TearDown() override {
        SetMessageBoxHook({});
        dialog.DestroyWindow();
    }
    LayerTestDialog dialog;
};

TEST_F(TimerTest, DeliversTicksByIdUntilKilled) {
    EXPECT_FALSE(dialog.KillTimer(7));
    ASSERT_TRUE(dialog.SetTimer(7, 10));
    ASSERT_TRUE(dialog.SetTimer(3041, 15));
    EXPECT_TRUE(dialog.IsTimerRunning(7));
    ASSERT_TRUE(ProcessEventsUntil(
        [&] { return Count(dialog.ticks, 7) >= 3 && Count(dialog.ticks, 3041) >= 2; }, 5000));
    EXPECT_TRUE(dialog.KillTimer(7));
    EXPECT_FALSE(dialog.IsTimerRunning(7));
    const int sevens = Count(dialog.ticks, 7);
    ProcessEventsFor(60);
    EXPECT_EQ(Count(dialog.ticks, 7), sevens);
    EXPECT_GT(Count(dialog.ticks, 3041), 2);
}

TEST_F(TimerTest, TicksMergeWhileTheThreadIsBusy) {
    ASSERT_TRUE(dialog.SetTimer(1, 5));
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // twenty periods without events
    // The twenty expiries give one tick; a busy machine may stretch the loop's run, and each further
    // period of it may bring one more tick, never the queue of twenty.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(ProcessEventsUntil([&] { return !dialog.ticks.empty(); }, 5000));
    ProcessEventsFor(2);
    const double ranMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(Count(dialog.ticks, 1), 1);
    EXPECT_LE(Count(dialog.ticks, 1), 1 + static_cast<int>(ranMs / 5)) << ranMs << " ms";
}

TEST_F(TimerTest, KillDropsATickAlreadyWaiting) {
    ASSERT_TRUE(dialog.SetTimer(2, 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The expiry is seen and its tick queued before the kill; nothing arrives after it.
    dialog.onTick = [&](int id) { dialog.KillTimer(id); };
    ASSERT_TRUE(ProcessEventsUntil([&] { return !dialog.ticks.empty(); }, 5000));
    ProcessEventsFor(30);
    EXPECT_EQ(Count(dialog.ticks, 2), 1);
}

TEST_F(TimerTest, TicksContinueInsideARealMessageBox) {
    std::optional<std::string> answered;
    dialog.onTick = [&](int id) {
        const int n = Count(dialog.ticks, id);
        if (n == 1)
            MessageBox("Port open failed!"); // its loop keeps delivering ticks of this same timer
        else if (n == 4)
            answered = AnswerMessageBox();
    };
    ASSERT_TRUE(dialog.SetTimer(5, 10));
    ASSERT_TRUE(ProcessEventsUntil([&] { return answered.has_value(); }, 5000));
    EXPECT_EQ(*answered, "Port open failed!");
}

TEST_F(TimerTest, HookReceivesTheTextInsteadOfABox) {
    std::vector<std::string> shown;
    SetMessageBoxHook([&](const std::string &text) { shown.push_back(text); });
    EXPECT_EQ(MessageBox("无效句柄，请查看串口是否已经打开!"), kIdOk);
    EXPECT_EQ(MessageBox("second"), kIdOk);
    EXPECT_EQ(shown, (std::vector<std::string>{"无效句柄，请查看串口是否已经打开!", "second"}));
}

TEST_F(TimerTest, TicksReachTheOwnerWhileAModalDialogRuns) {
    ASSERT_TRUE(dialog.SetTimer(9, 10));
    LayerTestDialog modal;
    modal.onTick = nullptr;
    bool sawTicks = false;
    PostTask([&] {
        const std::size_t before = dialog.ticks.size();
        sawTicks = ProcessEventsUntil([&] { return dialog.ticks.size() >= before + 3; }, 5000);
        Press(modal, Key::Escape, kEditA);
    });
    EXPECT_EQ(modal.DoModal(), kIdCancel);
    EXPECT_TRUE(sawTicks);
}

} // namespace
} // namespace vexlor::ui::test

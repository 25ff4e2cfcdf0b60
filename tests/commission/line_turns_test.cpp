// Drives interleaved on one line: exchanges never overlap, each drive keeps its own step order and its
// full pauses, the line serves the others while one pauses, and a drive that fails ends alone.

#include "commission/line_turns.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace vexlor {
namespace {

using Clock = std::chrono::steady_clock;

// What the line saw: one entry per exchange, in the order they happened.
struct Exchange {
    std::size_t drive;
    int step;
    Clock::time_point start, end;
};

class SharedLine {
  public:
    // One exchange of the drive: the line is busy for ms; a second talker at the same time is noted.
    void Talk(std::size_t drive, int step, int ms) {
        if (busy_.exchange(true))
            overlapped_ = true;
        const Clock::time_point start = Clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        const Clock::time_point end = Clock::now();
        busy_ = false;
        std::lock_guard<std::mutex> lock(mutex_);
        log_.push_back({drive, step, start, end});
    }
    std::vector<Exchange> log() {
        std::lock_guard<std::mutex> lock(mutex_);
        return log_;
    }
    bool overlapped() const { return overlapped_; }

  private:
    std::atomic<bool> busy_{false};
    std::atomic<bool> overlapped_{false};
    std::mutex mutex_;
    std::vector<Exchange> log_;
};

constexpr int kSteps = 5;
constexpr int kPauseMs = 100;
constexpr int kExchangeMs = 10;

// Each drive: kSteps exchanges with a pause between two of them, as a save does.
void Procedure(SharedLine &line, std::size_t drive, Sleeper &sleeper, int steps = kSteps) {
    for (int step = 1; step <= steps; ++step) {
        line.Talk(drive, step, kExchangeMs);
        if (step < steps)
            sleeper.SleepMs(kPauseMs);
    }
}

TEST(LineTurns, EachDriveKeepsItsOrderAndPausesWhileTheLineServesTheOthers) {
    SharedLine line;
    RealSleeper pause;
    constexpr std::size_t kDrives = 4;
    RunInterleaved(kDrives, pause, [&](std::size_t i, Sleeper &sleeper) { Procedure(line, i, sleeper); });
    const std::vector<Exchange> log = line.log();
    EXPECT_FALSE(line.overlapped()) << "two drives talked at once";
    ASSERT_EQ(log.size(), kDrives * kSteps);
    for (std::size_t drive = 0; drive < kDrives; ++drive) {
        const Exchange *previous = nullptr;
        for (const Exchange &e : log) {
            if (e.drive != drive)
                continue;
            if (previous) {
                EXPECT_EQ(e.step, previous->step + 1) << "drive " << drive;
                EXPECT_GE(e.start - previous->end, std::chrono::milliseconds(kPauseMs)) << "drive " << drive;
            }
            previous = &e;
        }
    }
    // While drive 0 waits out its first pause, the others have their first steps, in their order.
    for (std::size_t i = 0; i < kDrives; ++i)
        EXPECT_EQ(log[i].drive, i) << "turn " << i;
}

TEST(LineTurns, ADriveThatFailsOrThrowsEndsAloneAndTheOthersFinish) {
    SharedLine line;
    RealSleeper pause;
    try {
        RunInterleaved(3, pause, [&](std::size_t i, Sleeper &sleeper) {
            if (i == 0) {
                Procedure(line, i, sleeper, 2); // stops after its second step, as a failed save does
            } else if (i == 1) {
                line.Talk(i, 1, kExchangeMs);
                throw std::runtime_error("drive 1 stopped");
            } else {
                Procedure(line, i, sleeper);
            }
        });
        FAIL() << "the exception of drive 1 was not passed on";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "drive 1 stopped");
    }
    int steps[3] = {};
    for (const Exchange &e : line.log())
        ++steps[e.drive];
    EXPECT_EQ(steps[0], 2);
    EXPECT_EQ(steps[1], 1);
    EXPECT_EQ(steps[2], kSteps) << "drive 2 finished its procedure";
}

// A pause that throws (a signal during the pause) leaves the line to the others.
TEST(LineTurns, APauseThatThrowsGivesTheLineUp) {
    struct StoppingSleeper : Sleeper {
        void SleepMs(int) override { throw std::runtime_error("interrupted"); }
    } stopping;
    SharedLine line;
    std::atomic<int> ended{0};
    EXPECT_THROW(RunInterleaved(3, stopping,
                                [&](std::size_t i, Sleeper &sleeper) {
                                    line.Talk(i, 1, kExchangeMs);
                                    ++ended;
                                    sleeper.SleepMs(kPauseMs);
                                }),
                 std::runtime_error);
    EXPECT_EQ(ended, 3) << "every drive had its turn";
}

} // namespace
} // namespace vexlor

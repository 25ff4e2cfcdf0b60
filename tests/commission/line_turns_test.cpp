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
void Procedure(SharedLine &line, std::size_t drive, LinePauses &pauses, int steps = kSteps) {
    RealSleeper own;
    LinePauseSleeper sleeper(&pauses, own);
    for (int step = 1; step <= steps; ++step) {
        line.Talk(drive, step, kExchangeMs);
        if (step < steps)
            sleeper.SleepMs(kPauseMs);
    }
}

TEST(LineTurns, EachDriveKeepsItsOrderAndPausesWhileTheLineServesTheOthers) {
    SharedLine line;
    constexpr std::size_t kDrives = 4;
    RunInterleaved(kDrives, [&](std::size_t i, LinePauses &pauses) { Procedure(line, i, pauses); });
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
    try {
        RunInterleaved(3, [&](std::size_t i, LinePauses &pauses) {
            if (i == 0) {
                Procedure(line, i, pauses, 2); // stops after its second step, as a failed save does
            } else if (i == 1) {
                line.Talk(i, 1, kExchangeMs);
                throw std::runtime_error("drive 1 stopped");
            } else {
                Procedure(line, i, pauses);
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
    EXPECT_THROW(RunInterleaved(3,
                                [&](std::size_t i, LinePauses &pauses) {
                                    line.Talk(i, 1, kExchangeMs);
                                    ++ended;
                                    pauses.Pause(stopping, kPauseMs);
                                }),
                 std::runtime_error);
    EXPECT_EQ(ended, 3) << "every drive had its turn";
}

// The scheduler of the run over drives: each drive in a thread of its own with pauses that share the
// line; a line's work that takes no pauses runs each drive whole in its turn.
TEST(LineTurns, InterleavedDrivesServesTheLineWhileADrivePauses) {
    struct PausingLine : LineWork {
        bool Open() override { return true; }
        void RunDrive(std::uint8_t slave) override { line.Talk(slave, 1, kExchangeMs); }
        void RunDrive(std::uint8_t slave, LinePauses &pauses) override { Procedure(line, slave, pauses, 2); }
        void LineFailed(std::uint8_t) override {}
        void Close() override {}
        SharedLine line;
    } pausing;
    InterleavedDrives scheduler;
    scheduler.RunDrives(pausing, {7, 3, 9});
    std::vector<std::size_t> order;
    for (const Exchange &e : pausing.line.log())
        order.push_back(e.drive);
    EXPECT_EQ(order, (std::vector<std::size_t>{7, 3, 9, 7, 3, 9}));
    EXPECT_FALSE(pausing.line.overlapped());

    struct WholeLine : LineWork {
        bool Open() override { return true; }
        void RunDrive(std::uint8_t slave) override {
            line.Talk(slave, 1, kExchangeMs);
            line.Talk(slave, 2, kExchangeMs);
        }
        void LineFailed(std::uint8_t) override {}
        void Close() override {}
        SharedLine line;
    } whole;
    scheduler.RunDrives(whole, {1, 2});
    EXPECT_FALSE(whole.line.overlapped());
    ASSERT_EQ(whole.line.log().size(), 4u);
    EXPECT_EQ(whole.line.log()[1].drive, 1u) << "a drive without pauses keeps the line to its end";
}

} // namespace
} // namespace vexlor

// The simulator's motion model driven through the command registers and watched through the status
// registers, by an independent master (libmodbus).

#include "tests/sim/libmodbus_master.h"
#include "tests/support/sim_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace vexlor::test {
namespace {

// Writes moves to the command registers and follows them in the status block at 1000. The fixture
// starts a new simulator for each test, so positions begin at 0 and speeds at their factory
// values. Poll decodes one status block, and WaitSettled repeats it until the motion has ended. A
// move starts as soon as its register is written, so a test sets the speed first and waits for one
// move to settle before it sends the next.
struct Status {
    std::int32_t position = 0;
    std::int32_t target = 0;
    // 0xFFFF is none of the states expected here, so a failed read cannot pass for idle; it also
    // ends the loop in WaitSettled.
    std::uint16_t state = 0xFFFF;
    float rpm = 0;
};

class SimMotion : public ::testing::Test {
  protected:
    explicit SimMotion(std::vector<std::string> args = {}) : sim_(args), master_(sim_.devicePath(), 1) {}

    // Registers 0 and 1 of the block hold the position, 2 and 3 the target, 4 the state, 5 and 6
    // the speed as a float.
    Status Poll() {
        const auto r = master_.Read(1000, 8);
        EXPECT_EQ(r.size(), 8u) << modbus_strerror(master_.error);
        if (r.size() != 8)
            return {};
        return {Int32Of(r, 0), Int32Of(r, 2), r[4], FloatOf(r, 5)};
    }

    // Polls the status block until the state is no longer running or homing (10 s at most), as the
    // tool's status polling would; returns the last status.
    Status WaitSettled() {
        // After 10 s the last status comes back still running; nothing fails here, so the caller
        // has to check it.
        Status s = Poll();
        for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
             (s.state == 0x01 || s.state == 0x08) && std::chrono::steady_clock::now() < until; s = Poll())
            std::this_thread::sleep_for(std::chrono::milliseconds(20)); // the polling period
        return s;
    }

    // The order matters: members are built as declared, and master_ needs the device path of a
    // started sim_.
    SimProcess sim_;
    LibmodbusMaster master_;
};

TEST_F(SimMotion, ForwardMoveRunsAtTheSpeedAndSettlesOnTheTarget) {
    const Status idle = Poll();
    EXPECT_EQ(idle.state, 0x00);
    EXPECT_EQ(idle.position, 0);
    EXPECT_FLOAT_EQ(idle.rpm, 120.0f);
    ASSERT_TRUE(master_.WriteFloat(2010, 30.0f)); // 30 rpm x 3200 steps / 60 s = 1600 steps/s
    // 1000 steps at 1600 steps/s take 625 ms, long enough for the next poll to find the move under
    // way.
    ASSERT_TRUE(master_.Write32(2004, 1000));
    const Status running = Poll();
    EXPECT_EQ(running.state, 0x01);
    EXPECT_EQ(running.target, 1000);
    EXPECT_FLOAT_EQ(running.rpm, 30.0f);
    EXPECT_LT(running.position, 1000);
    const Status done = WaitSettled();
    EXPECT_EQ(done.state, 0x00);
    EXPECT_EQ(done.position, 1000);
    EXPECT_EQ(done.target, 1000);
}

TEST_F(SimMotion, MovesEndWhereTheirCommandsSay) {
    // 600 rpm is 32000 steps/s, so each of these moves lasts a few hundredths of a second at most.
    ASSERT_TRUE(master_.WriteFloat(2010, 600.0f));
    ASSERT_TRUE(master_.Write32(2002, 300)); // position 300
    EXPECT_EQ(WaitSettled().position, 300);
    ASSERT_TRUE(master_.Write32(2006, 500)); // reverse 500
    EXPECT_EQ(WaitSettled().position, -200);
    ASSERT_TRUE(master_.Write32(2004, static_cast<std::uint32_t>(-100))); // forward by -100
    EXPECT_EQ(WaitSettled().position, -300);
    ASSERT_TRUE(master_.Write32(2002, static_cast<std::uint32_t>(-300))); // already there
    EXPECT_EQ(Poll().state, 0x00);
}

TEST_F(SimMotion, StopEndsAMoveWhereItIs) {
    // At 1 rpm, about 53 steps/s, the move would take half an hour, so it cannot end before the
    // stop arrives.
    ASSERT_TRUE(master_.WriteFloat(2010, 1.0f));
    ASSERT_TRUE(master_.Write32(2004, 100000));
    ASSERT_EQ(Poll().state, 0x01);
    ASSERT_TRUE(master_.Write(2001, 1));
    const Status stopped = Poll();
    EXPECT_EQ(stopped.state, 0x00);
    // A stop gives up the rest of the move by pulling the target back to the position reached.
    EXPECT_EQ(stopped.target, stopped.position);
    EXPECT_LT(stopped.position, 100000);
}

TEST_F(SimMotion, FindZeroRunsToTheSwitchAtTheHomingSpeedAndSetsZero) {
    // Starting at 2000 puts the switch, at -1600, 3600 steps away. At 6400 steps/s that is over
    // half a second, so the first poll still sees homing.
    ASSERT_TRUE(master_.Write32(2002, 2000));
    WaitSettled();
    ASSERT_TRUE(master_.WriteFloat(3036, 120.0f));
    ASSERT_TRUE(master_.Write(2000, 1));
    const Status homing = Poll();
    EXPECT_EQ(homing.state, 0x08);
    EXPECT_FLOAT_EQ(homing.rpm, 120.0f);
    const Status done = WaitSettled();
    EXPECT_EQ(done.state, 0x00);
    EXPECT_EQ(done.position, 0);
    ASSERT_TRUE(master_.Write32(2004, 100));
    EXPECT_EQ(WaitSettled().position, 100) << "positions count from the zero switch now";
}

TEST_F(SimMotion, FindZeroFailsAfterTheMaximumSteps) {
    ASSERT_TRUE(master_.Write32(3010, 100)); // the switch lies 1600 steps away
    ASSERT_TRUE(master_.Write(2000, 1));
    const Status failed = WaitSettled();
    EXPECT_EQ(failed.state, 0x10);
    // Homing runs downwards, so the 100 steps allowed end at -100, short of the switch.
    EXPECT_EQ(failed.position, -100);
}

TEST_F(SimMotion, ForcedStateShowsUntilTheNextCommand) {
    EXPECT_EQ(sim_.Command("state=0x80").rfind("ok", 0), 0u);
    EXPECT_EQ(Poll().state, 0x80);
    // A stop moves nothing, so the state that shows afterwards is plain idle.
    ASSERT_TRUE(master_.Write(2001, 1));
    EXPECT_EQ(Poll().state, 0x00);
}

class SimLimits : public SimMotion {
  protected:
    // The option has to go through the base constructor, which starts the simulator.
    SimLimits() : SimMotion({"--travel", "500"}) {}
};

TEST_F(SimLimits, MoveIntoALimitSwitchStopsWithACollision) {
    ASSERT_TRUE(master_.WriteFloat(2010, 600.0f));
    ASSERT_TRUE(master_.Write32(2004, 1000));
    const Status top = WaitSettled();
    EXPECT_EQ(top.state, 0x60);
    EXPECT_EQ(top.position, 500);
    // From 500, reversing by 2000 would lead to -1500; the lower switch ends it at -500. The first
    // collision does not block the move away from it.
    ASSERT_TRUE(master_.Write32(2006, 2000));
    const Status bottom = WaitSettled();
    EXPECT_EQ(bottom.state, 0x70);
    EXPECT_EQ(bottom.position, -500);
}

} // namespace
} // namespace vexlor::test

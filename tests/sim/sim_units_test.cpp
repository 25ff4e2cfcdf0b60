// The simulator's pieces on their own: fault specs, the request framer, the motion model, the flash
// file.

#include "sim/faults.h"
#include "sim/motion_model.h"
#include "sim/request_framer.h"
#include "sim/state_file.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace vexlor::sim {
namespace {

// Exercises the simulator's parts directly, with no process and no serial line. Time is handed in,
// not waited for: the framer gets time points and the motion model is advanced by a given span, so
// nothing here sleeps. Fault texts are parsed into faults, and a plan hands these out, one call of
// Next for each reply. The framer is fed with Push and asked with Next until it has no frame left;
// the motion model takes a command, then Advance, and then shows its state and position.
struct SpecCase {
    const char *text;
    FaultKind kind;
    int value;
    // -1 stands for a text without a count: the fault then never runs out.
    long remaining;
    double probability;
};

class FaultSpecs : public ::testing::TestWithParam<SpecCase> {};

TEST_P(FaultSpecs, Parse) {
    std::string error;
    const auto cmd = ParseFaultCommand(GetParam().text, error);
    ASSERT_TRUE(cmd) << error;
    EXPECT_EQ(cmd->type, FaultCommand::Type::Add);
    EXPECT_EQ(cmd->fault.kind, GetParam().kind);
    EXPECT_EQ(cmd->fault.value, GetParam().value);
    EXPECT_EQ(cmd->fault.remaining, GetParam().remaining);
    EXPECT_DOUBLE_EQ(cmd->fault.probability, GetParam().probability);
}

// Besides the plain forms, the cases cover blanks around the text, two options after a value, and
// a hexadecimal value, 0x07.
INSTANTIATE_TEST_SUITE_P(Sim, FaultSpecs,
                         ::testing::Values(SpecCase{"silent", FaultKind::Silent, 0, -1, 1.0},
                                           SpecCase{"short=3:count=2", FaultKind::Short, 3, 2, 1.0},
                                           SpecCase{" badcrc:p=0.01 ", FaultKind::BadCrc, 0, -1, 0.01},
                                           SpecCase{"exception=2", FaultKind::Exception, 2, -1, 1.0},
                                           SpecCase{"late=300:count=1:p=0.5", FaultKind::Late, 300, 1, 0.5},
                                           SpecCase{"addr=0x07", FaultKind::Addr, 7, -1, 1.0}));

TEST(FaultPlanTest, CountedFaultEndsAfterItsRequestsAndIsCounted) {
    FaultPlan plan(1);
    // The fields are kind, value, remaining uses and probability: two replies short by 2 bytes,
    // and every reply late by 50 ms.
    plan.Add({FaultKind::Short, 2, 2, 1.0});
    plan.Add({FaultKind::Late, 50, -1, 1.0});
    for (int i = 0; i < 2; ++i) {
        const ReplyFaults f = plan.Next();
        EXPECT_EQ(f.shortBy, 2);
        EXPECT_EQ(f.lateMs, 50);
    }
    // This third call finds the short fault used up but still applies the late one, hence short=2
    // and late=3 in the counts.
    EXPECT_EQ(plan.Next().shortBy, 0);
    EXPECT_EQ(plan.CountsText(), "silent=0 short=2 badcrc=0 exception=0 late=3 addr=0");
}

TEST(FaultPlanTest, SilenceOverridesTheOthersWithoutUsingThemUp) {
    FaultPlan plan(1);
    plan.Add({FaultKind::Silent, 0, 1, 1.0});
    plan.Add({FaultKind::BadCrc, 0, 1, 1.0});
    // Both faults are good for one use. The silent reply spends its own only, so the bad CRC is
    // still there for the second reply and is counted once.
    EXPECT_TRUE(plan.Next().silent);
    const ReplyFaults second = plan.Next();
    EXPECT_FALSE(second.silent);
    EXPECT_TRUE(second.badCrc);
    EXPECT_EQ(plan.Injected(FaultKind::BadCrc), 1);
}

class Framer : public ::testing::Test {
  protected:
    void Push(const Bytes &b) { framer.Push(b.data(), b.size(), now); }
    // This clock stands still unless a test moves it, so silence passes only where a test says so.
    Clock::time_point now = Clock::now();
    RequestFramer framer{std::chrono::milliseconds(20)};
};

TEST_F(Framer, CutsFramesByLengthEvenWhenTheyArriveTogether) {
    // A whole 8-byte read request is followed by the first 7 bytes of a function 16 request. The
    // last of them, the byte count 4, sets the full length: 7 + 4 + 2 = 13.
    Push({0x01, 0x03, 0x0B, 0xB8, 0x00, 0x04, 0xC6, 0x08, 0x01, 0x10, 0x07, 0xD2, 0x00, 0x02, 0x04});
    auto first = framer.Next(now);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->bytes.size(), 8u);
    EXPECT_FALSE(framer.Next(now)) << "function 16 frame still waits for its data";
    Push({0x00, 0x00, 0x03, 0xE8, 0x59, 0xA4});
    auto second = framer.Next(now);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->bytes.size(), 13u);
    EXPECT_TRUE(second->complete);
}

TEST_F(Framer, ShortFrameEndsIncompleteAtTheSilence) {
    Push({0x01, 0x06, 0x07, 0xD0});
    EXPECT_FALSE(framer.Next(now));
    // Function 6 needs 8 bytes and 4 have come. A gap of exactly 20 ms already counts as silence.
    const auto frame = framer.Next(now + std::chrono::milliseconds(20));
    ASSERT_TRUE(frame);
    EXPECT_FALSE(frame->complete);
}

TEST_F(Framer, OtherFunctionsEndBySilence) {
    // The framer has no length for function 0x11, so silence is the regular end of such a frame
    // and it counts as complete.
    Push({0x01, 0x11, 0xC0, 0x2C});
    EXPECT_FALSE(framer.Next(now));
    const auto frame = framer.Next(now + std::chrono::milliseconds(25));
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->complete);
    EXPECT_EQ(frame->bytes.size(), 4u);
}

TEST_F(Framer, EndlessNoiseNeverGrowsPastOneFrame) {
    const Bytes noise(1000, 0x55);
    Push(noise);
    std::size_t total = 0;
    while (auto f = framer.Next(now)) {
        EXPECT_LE(f->bytes.size(), RequestFramer::kMaxFrame);
        total += f->bytes.size();
    }
    // What has not come out is still held by the framer, and that may be one frame at most.
    EXPECT_LE(1000 - total, RequestFramer::kMaxFrame);
}

// A function 16 request whose byte count (255) makes it longer than an RTU frame may hold: whether it
// arrives at once or byte by byte, the first 256 bytes come out as one incomplete frame, to be dropped.
TEST_F(Framer, OverLongWriteRequestIsCutAtTheLongestFrameHoweverItArrives) {
    Bytes request = {0x01, 0x10, 0x0B, 0xB8, 0x00, 0x7F, 0xFF};
    // 7 bytes of head, 255 of data and 2 of CRC make 264.
    request.resize(9 + 255, 0x00);
    for (const bool atOnce : {true, false}) {
        RequestFramer fresh{std::chrono::milliseconds(20)};
        std::optional<RequestFrame> first;
        if (atOnce) {
            fresh.Push(request.data(), request.size(), now);
            first = fresh.Next(now);
        } else {
            // The loop ends at the first frame, which is due once the 256th byte is in; the clock
            // never moves, so silence cannot be what cuts it.
            for (std::size_t i = 0; i < request.size() && !first; ++i) {
                fresh.Push(&request[i], 1, now);
                first = fresh.Next(now);
            }
        }
        ASSERT_TRUE(first) << (atOnce ? "at once" : "byte by byte");
        EXPECT_EQ(first->bytes.size(), RequestFramer::kMaxFrame) << (atOnce ? "at once" : "byte by byte");
        EXPECT_FALSE(first->complete) << (atOnce ? "at once" : "byte by byte");
    }
}

TEST_F(Framer, DiscardsUntilTheLineHasBeenSilent) {
    framer.DiscardUntilSilence(now);
    Push({0x01, 0x03, 0x0B, 0xB8, 0x00, 0x04, 0xC6, 0x08});
    // The request is whole, yet it is dropped because the line has not been silent for 20 ms. The
    // same bytes 30 ms later are accepted.
    EXPECT_FALSE(framer.Next(now));
    now += std::chrono::milliseconds(30);
    Push({0x01, 0x03, 0x0B, 0xB8, 0x00, 0x04, 0xC6, 0x08});
    EXPECT_TRUE(framer.Next(now));
}

TEST(MotionModelTest, HomingOnTheSwitchReleasesFirstOrFailsWhenItStaysActive) {
    MotionSettings settings;
    settings.switchOffSteps = 100;
    MotionModel stuck({-1600, 1e6}, 120);
    // The switch is active from -1600 downwards. Homing that starts on it first backs off by up to
    // switchOffSteps: from -5000 that reaches -4900, where the switch is still active, so homing
    // fails.
    stuck.MoveBy(-5000); // far below the switch
    stuck.Advance(10, settings);
    ASSERT_EQ(stuck.Position(), -5000);
    stuck.Home(settings);
    stuck.Advance(10, settings);
    EXPECT_EQ(stuck.State(), kStateSwitchStuck);
    EXPECT_EQ(stuck.Position(), -4900);

    MotionModel onSwitch({-1600, 1e6}, 120);
    // Only 50 steps below the switch, so backing off by at most 100 releases it. Homing then finds
    // the switch again and makes that position 0.
    onSwitch.MoveBy(-1650);
    onSwitch.Advance(10, settings);
    onSwitch.Home(settings);
    onSwitch.Advance(10, settings);
    EXPECT_EQ(onSwitch.State(), kStateIdle);
    EXPECT_EQ(onSwitch.Position(), 0);
}

TEST(MotionModelTest, SpeedsThatAreNotPositiveNumbersDoNotMove) {
    MotionSettings settings;
    // NaN fails every comparison and -0.0 equals 0, so neither counts as a speed. The move stays
    // pending: the state is running, but the position does not change.
    for (float rpm : {0.0f, -0.0f, std::numeric_limits<float>::quiet_NaN()}) {
        MotionModel m({-1600, 1e6}, rpm);
        m.MoveBy(100);
        m.Advance(10, settings);
        EXPECT_EQ(m.Position(), 0);
        EXPECT_EQ(m.State(), kStateRunning);
    }
    MotionModel reversed({-1600, 1e6}, -60); // the amount of a negative speed counts
    reversed.MoveBy(100);
    reversed.Advance(10, settings);
    EXPECT_EQ(reversed.Position(), 100);
}

TEST(StateFileTest, StoredWordsLoadBackAndDamageIsDetected) {
    vexlor::test::ScratchDir dir;
    const std::string path = dir.File("flash.txt");
    std::uint16_t words[kConfigCount];
    FactoryDefaults(words);
    // One word differs from the defaults, so a load that merely filled in the factory set would be
    // noticed.
    words[5] = 0xBEEF;
    std::string why;
    ASSERT_TRUE(StoreStateFile(path, words, why)) << why;
    std::uint16_t back[kConfigCount] = {};
    ASSERT_EQ(LoadStateFile(path, back, why), StateLoad::Loaded) << why;
    EXPECT_EQ(std::vector<std::uint16_t>(back, back + kConfigCount),
              std::vector<std::uint16_t>(words, words + kConfigCount));
    // A missing file is told apart from a damaged one.
    EXPECT_EQ(LoadStateFile(dir.File("none"), back, why), StateLoad::Missing);
    // The file was good until this line; a repeated register alone makes it corrupt.
    std::ofstream(path, std::ios::app) << "3005 0x0001\n"; // a register twice
    EXPECT_EQ(LoadStateFile(path, back, why), StateLoad::Corrupt);
    EXPECT_FALSE(StoreStateFile(dir.File("missing/folder/flash.txt"), words, why));
}

} // namespace
} // namespace vexlor::sim

// Waiting for a quiet line on real pseudo-terminals: what is waiting is dropped and handed back, bytes
// that keep coming restart the wait, a line that never falls quiet ends the wait at its limit. Timings
// have firm lower bounds (monotonic deadlines) and generous upper ones.
#include "serial/port_table.h"
#include "serial/quiet_line.h"
#include "tests/serial/serial_fixtures.h"
#include "tests/support/pty_pair.h"

#include <gtest/gtest.h>

namespace vexlor {
namespace {

using test::Bytes;
using test::MillisSince;
using test::PtyPair;

// Scheduling slack on a machine busy with other suites (a load of forty on fifteen cores, sanitizers on).
constexpr double kSlackMs = 400;

struct QuietTimeCase {
    int baud;
    int quietMs;
};

class QuietTime : public ::testing::TestWithParam<QuietTimeCase> {};

TEST_P(QuietTime, IsThreeAndAHalfCharactersAndNeverBelowTheShortestRead) {
    EXPECT_EQ(QuietTimeMs(GetParam().baud), GetParam().quietMs) << GetParam().baud;
}

INSTANTIATE_TEST_SUITE_P(Rates, QuietTime,
                         ::testing::Values(QuietTimeCase{115200, 30}, QuietTimeCase{9600, 30},
                                           QuietTimeCase{2400, 30}, QuietTimeCase{1200, 30},
                                           QuietTimeCase{1000, 35}, QuietTimeCase{300, 117},
                                           QuietTimeCase{110, 319}, QuietTimeCase{0, 30},
                                           QuietTimeCase{-5, 30}));

using QuietLineTest = test::OpenPtyPortTest;

TEST_F(QuietLineTest, QuietLineEndsAfterTheQuietTimeWithNothingDropped) {
    for (const int quietMs : {30, 80}) {
        const auto start = std::chrono::steady_clock::now();
        const QuietLineResult r = DrainUntilQuiet(slot, quietMs, 4000);
        const double ms = MillisSince(start);
        EXPECT_TRUE(r.quiet);
        EXPECT_EQ(r.count, 0);
        EXPECT_TRUE(r.bytes.empty());
        EXPECT_GE(ms, quietMs - 1) << quietMs;
        EXPECT_LT(ms, quietMs + kSlackMs) << quietMs;
    }
}

TEST_F(QuietLineTest, WaitingBytesAreDroppedAndHandedBackInOrder) {
    pty.Send({0xDE, 0xAD, 0xBE, 0xEF});
    WaitUntilPending();
    const QuietLineResult r = DrainUntilQuiet(slot, 30, 4000);
    EXPECT_TRUE(r.quiet);
    EXPECT_EQ(r.count, 4);
    EXPECT_EQ(r.bytes, (Bytes{0xDE, 0xAD, 0xBE, 0xEF}));
    std::uint8_t next = 0;
    EXPECT_EQ(ReadPort(slot, &next, 1, 0), 0) << "nothing is left for the next request";
}

// The quiet time here is long against the peer's gaps, so a busy machine that delays the peer's
// bytes cannot make the line look quiet between them; the wait is measured from the last byte as it
// really came.
TEST_F(QuietLineTest, BytesArrivingDuringTheWaitRestartIt) {
    test::TimedSender peer(pty.masterFd(), {0x01, 0x02, 0x03}, 20, 5); // bytes at 20, 25 and 30 ms (or later)
    const QuietLineResult r = DrainUntilQuiet(slot, 300, 4000);
    const auto end = std::chrono::steady_clock::now();
    const auto lastByteAt = peer.Join();
    EXPECT_TRUE(r.quiet);
    EXPECT_EQ(r.bytes, (Bytes{0x01, 0x02, 0x03}));
    EXPECT_GE(test::MsBetween(lastByteAt, end), 300 - 1) << "quiet for 300 ms after the last byte";
    EXPECT_LT(test::MsBetween(lastByteAt, end), 300 + kSlackMs);
}

TEST_F(QuietLineTest, LineThatNeverFallsQuietEndsTheWaitAtItsLimit) {
    pty.SendAfter(Bytes(60, 0x55), 0, 10); // a byte every 10 ms for 0.6 s
    const auto start = std::chrono::steady_clock::now();
    const QuietLineResult r = DrainUntilQuiet(slot, 150, 200);
    const double ms = MillisSince(start);
    EXPECT_FALSE(r.quiet);
    EXPECT_GE(r.count, 5);
    EXPECT_EQ(r.bytes.size(), static_cast<std::size_t>(r.count));
    EXPECT_GE(ms, 200 - 1);
    EXPECT_LT(ms, 200 + 150 + kSlackMs);
}

TEST_F(QuietLineTest, SlotWithoutAPortIsQuietAtOnce) {
    const auto start = std::chrono::steady_clock::now();
    const QuietLineResult r = DrainUntilQuiet(5, 30, 4000);
    EXPECT_TRUE(r.quiet);
    EXPECT_EQ(r.count, 0);
    EXPECT_LT(MillisSince(start), 20);
}

} // namespace
} // namespace vexlor

// The read time-out rule of the serial line on real pseudo-terminals: a read ends when all requested
// bytes are in, 30 ms after the last byte, or at the latest 30 ms per requested byte plus the caller's
// time-out; a hang-up ends it at once. Timings are checked with generous upper bounds; the lower
// bounds follow from the monotonic deadlines and are firm.
#include "serial/port_table.h"
#include "serial/posix_line_io.h"
#include "tests/serial/serial_fixtures.h"
#include "tests/support/pty_pair.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <optional>
#include <thread>

namespace vexlor {
namespace {

using test::Bytes;
using test::MsBetween;
using test::PtyPair;
using test::TimedRead;
using test::TimedSender;
using test::TimeReadPort;

// Scheduling slack allowed on top of a deadline when the machine is busy with other suites (a load of
// forty on fifteen cores, sanitizers on).
constexpr double kSlackMs = 400;

class ReadTimeoutTest : public test::OpenPtyPortTest {
  protected:
    std::uint8_t buffer[64] = {};
};

// A read that waited for the 30 ms gap after the last byte could never end sooner than 30 ms after it;
// a busy machine can delay the reader's wake-up past that now and then, so the fastest of a few reads
// is what counts.
TEST_F(ReadTimeoutTest, AllRequestedBytesEndTheReadAtOnce) {
    double fastestMs = 1e9;
    for (int attempt = 0; attempt < 5 && fastestMs >= 25; ++attempt) {
        TimedSender reply(pty.masterFd(), {0x01, 0x03, 0x02, 0x12, 0x34, 0xB5, 0x33, 0x99}, 100);
        const TimedRead r = TimeReadPort(slot, buffer, 8, 2000);
        const auto sentAt = reply.Join();
        ASSERT_EQ(r.got, 8) << "attempt " << attempt;
        EXPECT_EQ(Bytes(buffer, buffer + 8), reply.bytes()) << "attempt " << attempt;
        EXPECT_LT(r.wallMs, 100 + 30 * 8 + 2000) << "attempt " << attempt;
        fastestMs = std::min(fastestMs, MsBetween(sentAt, r.end));
    }
    EXPECT_LT(fastestMs, 25);
}

TEST_F(ReadTimeoutTest, AShortReplyEndsTheReadThirtyMsAfterItsLastByte) {
    TimedSender reply(pty.masterFd(), {0x01, 0x83, 0x02, 0xC0, 0xF1}, 100);
    const TimedRead r = TimeReadPort(slot, buffer, 8, 500); // the total limit would be 740 ms
    const auto sentAt = reply.Join();
    ASSERT_EQ(r.got, 5);
    EXPECT_EQ(Bytes(buffer, buffer + 5), reply.bytes());
    EXPECT_GE(MsBetween(sentAt, r.end), 30);
    EXPECT_LE(MsBetween(sentAt, r.end), 30 + kSlackMs);
    EXPECT_LT(r.cpuMs, 50.0);
}

struct LimitCase {
    const char *name;
    int bytesSent; // sent from the far end in the background...
    int delayMs;   // ...after this pause from the start of the read
    int gapMs;     // ...with this gap between bytes
    int count;     // the read's count
    int timeoutMs; // the read's time-out
    int minGot, maxGot;
    double limitMs; // 30 x count + timeoutMs: when the read must end
};

class TotalLimit : public ReadTimeoutTest, public ::testing::WithParamInterface<LimitCase> {};

// Whether the far end wrote each byte due before the read's limit within 10 ms of its plan, counted
// from the start of the read. A busy machine now and then stalls the sender for 30 ms; the tool then
// rightly sees a quiet line, or gets its bytes early, and that round says nothing about the limit.
bool KeptToPlan(const TimedSender &sender, const LimitCase &c,
                std::chrono::steady_clock::time_point readStart) {
    const auto &writes = sender.writeTimes();
    for (std::size_t i = 0; i < sender.bytes().size(); ++i) {
        const double plannedMs = c.delayMs + static_cast<double>(i) * c.gapMs;
        if (plannedMs > c.limitMs + 30)
            return true;
        if (i >= writes.size() || std::abs(MsBetween(readStart, writes[i]) - plannedMs) > 10)
            return false;
    }
    return true;
}

TEST_P(TotalLimit, EndsTheRead) {
    const LimitCase &c = GetParam();
    Bytes sent(static_cast<std::size_t>(c.bytesSent));
    for (std::size_t i = 0; i < sent.size(); ++i)
        sent[i] = static_cast<std::uint8_t>(0xA0 + i);
    bool onPlan = false;
    for (int attempt = 0; attempt < 5 && !onPlan; ++attempt) {
        std::optional<TimedSender> sender;
        if (!sent.empty())
            sender.emplace(pty.masterFd(), sent, c.delayMs, c.gapMs);
        const TimedRead r = TimeReadPort(slot, buffer, c.count, c.timeoutMs);
        const auto readStart = r.end - std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                           std::chrono::duration<double, std::milli>(r.wallMs));
        if (sender)
            sender->Join();
        onPlan = !sender || KeptToPlan(*sender, c, readStart);
        // What holds whatever the sender did: the bytes in order, the limit as the latest end, no spinning.
        EXPECT_EQ(Bytes(buffer, buffer + r.got), Bytes(sent.begin(), sent.begin() + r.got)) << attempt;
        EXPECT_LE(r.wallMs, c.limitMs + kSlackMs) << attempt;
        EXPECT_LT(r.cpuMs, 50.0 + r.wallMs / 10) << attempt; // sleeping in poll, a fraction of the wall time
        if (onPlan) {
            EXPECT_GE(r.got, c.minGot);
            EXPECT_LE(r.got, c.maxGot);
            EXPECT_GE(r.wallMs, c.limitMs - 1);
        }
        PurgePortInput(slot); // the bytes after the read's end
    }
    EXPECT_TRUE(onPlan) << "the far end never kept to its plan in five rounds";
}

INSTANTIATE_TEST_SUITE_P(Rule, TotalLimit,
                         ::testing::Values(
                             // Nothing arrives: 30 x 8 + 500 = 740 ms.
                             LimitCase{"SilentLine", 0, 0, 0, 8, 500, 0, 0, 740},
                             // A time-out of 0 still allows 30 ms per requested byte.
                             LimitCase{"SilentLineZeroTimeout", 0, 0, 0, 4, 0, 0, 0, 120},
                             // Bytes every 15 ms from 280 ms never leave a 30 ms gap; the limit 30 x 8 + 100
                             // = 340 ms ends the read before the eighth byte (due at 385 ms).
                             LimitCase{"TricklingBytes", 20, 280, 15, 8, 100, 2, 7, 340}),
                         [](const ::testing::TestParamInfo<LimitCase> &p) {
                             return std::string(p.param.name);
                         });

TEST_F(ReadTimeoutTest, CountZeroReturnsAtOnceAndLeavesInputWaiting) {
    pty.Send({0x11, 0x22, 0x33});
    WaitUntilPending();
    for (int count : {0, -1}) {
        const TimedRead r = TimeReadPort(slot, buffer, count, 2000);
        EXPECT_EQ(r.got, 0);
        EXPECT_LT(r.wallMs, 50);
    }
    EXPECT_EQ(ReadPort(slot, buffer, 8, 100), 3);
    EXPECT_EQ(Bytes(buffer, buffer + 3), (Bytes{0x11, 0x22, 0x33}));
}

TEST_F(ReadTimeoutTest, PurgeDropsWaitingInput) {
    pty.Send({0x01, 0x02});
    WaitUntilPending();
    PurgePortInput(slot);
    EXPECT_EQ(ReadPort(slot, buffer, 8, 50), 0);
    pty.Send({0x03});
    EXPECT_EQ(ReadPort(slot, buffer, 8, 500), 1);
    EXPECT_EQ(buffer[0], 0x03);
}

// The far end's bytes are in the terminal's queue as soon as its write returns, before the line
// discipline has taken them: the purge must drop those too, every time.
TEST_F(ReadTimeoutTest, PurgeDropsBytesTheFarEndHasJustWritten) {
    for (int round = 0; round < 200; ++round) {
        pty.Send({0x01, 0x03, 0x02, 0x00, 0x2a, 0x39, 0x9b});
        PurgePortInput(slot);
        pty.Send({0x7e});
        ASSERT_EQ(ReadPort(slot, buffer, 1, 1000), 1) << "round " << round;
        ASSERT_EQ(buffer[0], 0x7e) << "round " << round;
    }
}

TEST_F(ReadTimeoutTest, HangUpDuringReadEndsItAtOnce) {
    std::chrono::steady_clock::time_point hungUpAt;
    std::thread farEnd([this, &hungUpAt] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        hungUpAt = std::chrono::steady_clock::now();
        pty.HangUp();
    });
    const TimedRead r = TimeReadPort(slot, buffer, 8, 3000); // would last 3240 ms
    farEnd.join();
    EXPECT_EQ(r.got, 0);
    // Measured from the hang-up as it really came, however late a busy machine ran either thread.
    EXPECT_GE(MsBetween(hungUpAt, r.end), 0);
    EXPECT_LT(MsBetween(hungUpAt, r.end), kSlackMs);
    EXPECT_LT(r.cpuMs, 50.0);
}

TEST_F(ReadTimeoutTest, ReadAfterHangUpReturnsAtOnceWithoutSpinning) {
    pty.HangUp();
    for (int i = 0; i < 3; ++i) {
        const TimedRead r = TimeReadPort(slot, buffer, 8, 2000);
        EXPECT_EQ(r.got, 0);
        EXPECT_LT(r.wallMs, 500);
        EXPECT_LT(r.cpuMs, 50.0);
    }
}

std::atomic<int> g_alarms{0};
void CountAlarm(int) {
    g_alarms.fetch_add(1);
}

// SIGALRM every 20 ms while it lives, without SA_RESTART, so that every signal interrupts a wait.
class AlarmEvery20Ms {
  public:
    AlarmEvery20Ms() {
        struct sigaction action {};
        action.sa_handler = CountAlarm;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGALRM, &action, &old_);
        const itimerval every{{0, 20000}, {0, 20000}};
        ::setitimer(ITIMER_REAL, &every, nullptr);
    }
    ~AlarmEvery20Ms() {
        const itimerval off{};
        ::setitimer(ITIMER_REAL, &off, nullptr);
        ::sigaction(SIGALRM, &old_, nullptr);
    }
    AlarmEvery20Ms(const AlarmEvery20Ms &) = delete;
    AlarmEvery20Ms &operator=(const AlarmEvery20Ms &) = delete;

  private:
    struct sigaction old_ {};
};

TEST_F(ReadTimeoutTest, InterruptedReadKeepsItsDeadlines) {
    // The far end's thread blocks the signal (it inherits the mask), so the reading thread takes it.
    sigset_t alarm;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    ::pthread_sigmask(SIG_BLOCK, &alarm, nullptr);
    TimedSender farEnd(pty.masterFd(), {0x5A}, 150);
    ::pthread_sigmask(SIG_UNBLOCK, &alarm, nullptr);

    g_alarms = 0;
    TimedRead oneByte, silent;
    {
        AlarmEvery20Ms alarms;
        oneByte = TimeReadPort(slot, buffer, 8, 1000); // limit 1240 ms; the byte at 150 ends it at 180
        silent = TimeReadPort(slot, buffer, 4, 100);   // limit 220 ms
    }
    const auto sentAt = farEnd.Join();
    EXPECT_GE(g_alarms.load(), 10);
    EXPECT_EQ(oneByte.got, 1);
    // 30 ms after the byte as it really came, well before the limit.
    EXPECT_GE(MsBetween(sentAt, oneByte.end), 30);
    EXPECT_LE(MsBetween(sentAt, oneByte.end), 30 + kSlackMs);
    EXPECT_EQ(silent.got, 0);
    EXPECT_GE(silent.wallMs, 219);
    EXPECT_LE(silent.wallMs, 220 + kSlackMs);
}

TEST(ReadTotalLimit, IsThirtyMsPerBytePlusTimeoutWithoutOverflow) {
    EXPECT_EQ(posix::ReadTotalLimit(8, 500).count(), 740);
    EXPECT_EQ(posix::ReadTotalLimit(1, 0).count(), 30);
    EXPECT_EQ(posix::ReadTotalLimit(INT_MAX, INT_MAX).count(), 30LL * INT_MAX + INT_MAX);
    EXPECT_EQ(posix::ReadTotalLimit(4, -100).count(), 120);
}

} // namespace
} // namespace vexlor

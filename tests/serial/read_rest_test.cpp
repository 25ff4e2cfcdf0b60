// How a read waits for the rest of a reply once its first byte is in, on a real pseudo-terminal set up
// as the backend sets up a line (raw 8-N-1, read minimum 1, non-blocking). The far end sends at about
// the line's rate (one byte a millisecond at 9600 bit/s, one every 8 ms at 1200 bit/s), so every rest
// here is long enough to be slept through; each case runs in both ways of waiting, which keep the same
// rule and differ only in their wake-ups.
#include "serial/posix_line_io.h"
#include "tests/serial/serial_fixtures.h"
#include "tests/support/pty_pair.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <thread>

namespace vexlor {
namespace {

using posix::ReadWaitTally;
using posix::RestWait;
using test::Bytes;
using test::MsBetween;
using test::PtyPair;
using test::TimedSender;
using Clock = std::chrono::steady_clock;

// Scheduling slack on top of a deadline on a busy machine (other suites, sanitizers).
constexpr double kSlackMs = 400;

const char *NameOf(RestWait wait) {
    return wait == RestWait::kInOneGo ? "InOneGo" : "EachByte";
}

struct ReadOutcome {
    Bytes bytes;
    ReadWaitTally tally;
    Clock::time_point start, end;
};

// The tool's end of a pseudo-terminal, opened and set up as the backend does, at a given speed.
class RawPtyLine {
  public:
    explicit RawPtyLine(speed_t speed) {
        fd_ = ::open(pty_.slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        termios line{};
        if (fd_ < 0 || ::tcgetattr(fd_, &line) != 0)
            return;
        ::cfmakeraw(&line);
        line.c_cflag |= CS8 | CLOCAL | CREAD;
        line.c_cc[VMIN] = 1;
        line.c_cc[VTIME] = 0;
        ::cfsetspeed(&line, speed);
        ready_ = ::tcsetattr(fd_, TCSANOW, &line) == 0;
    }
    ~RawPtyLine() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    RawPtyLine(const RawPtyLine &) = delete;
    RawPtyLine &operator=(const RawPtyLine &) = delete;

    bool ready() const { return ready_; }
    PtyPair &pty() { return pty_; }

    ReadOutcome Read(int count, int timeoutMs, RestWait wait) {
        ReadOutcome out;
        out.bytes.resize(static_cast<std::size_t>(std::max(count, 0)));
        out.start = Clock::now();
        const int got = posix::ReadWithinLimit(fd_, out.bytes.data(), count,
                                               posix::ReadTotalLimit(count, timeoutMs), wait, &out.tally);
        out.end = Clock::now();
        out.bytes.resize(static_cast<std::size_t>(got));
        return out;
    }

    void DropInput() { posix::DiscardInput(fd_); }

  private:
    PtyPair pty_;
    int fd_ = -1;
    bool ready_ = false;
};

Bytes Numbered(int n) {
    Bytes bytes(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(0x40 + i);
    return bytes;
}

// Whether every write of the far end came within 4 ms of its plan, counted from its first write: a busy
// machine now and then stalls the sender by more than the gap, and that round says nothing.
bool KeptToPlan(const TimedSender &sender, int gapMs) {
    const auto &writes = sender.writeTimes();
    for (std::size_t i = 1; i < writes.size(); ++i)
        if (std::abs(MsBetween(writes.front(), writes[i]) - static_cast<double>(i) * gapMs) > 4)
            return false;
    return writes.size() == sender.bytes().size();
}

struct RestCase {
    const char *name;
    speed_t speed;
    int bytesSent; // sent one at a time...
    int gapMs;     // ...with this gap, 20 ms after the read starts
    int count;     // the read's count (time-out 500 ms)
    // When the read ends, counted from the last byte's write: at once (under 25 ms in the best round),
    // or after the 30 ms without a further byte (at least 30 ms, at most one slice more plus slack).
    bool endsAtLastByte;
};

class RestOfReply : public ::testing::TestWithParam<std::tuple<RestCase, RestWait>> {};

TEST_P(RestOfReply, KeepsTheReadRule) {
    const auto &[c, wait] = GetParam();
    RawPtyLine line(c.speed);
    ASSERT_TRUE(line.ready());
    const Bytes sent = Numbered(c.bytesSent);
    double bestMs = 1e9;
    bool onPlan = false;
    for (int round = 0; round < 5 && !(onPlan && (!c.endsAtLastByte || bestMs < 25)); ++round) {
        TimedSender sender(line.pty().masterFd(), sent, 20, c.gapMs);
        const ReadOutcome r = line.Read(c.count, 500, wait);
        const auto lastWrite = sender.Join();
        const double afterLastMs = MsBetween(lastWrite, r.end);
        // Whatever the sender did: bytes in order, never cut short of the 30 ms without a byte.
        EXPECT_EQ(r.bytes, Bytes(sent.begin(), sent.begin() + static_cast<long>(r.bytes.size()))) << round;
        if (!r.bytes.empty() && static_cast<int>(r.bytes.size()) < c.count) {
            EXPECT_GE(MsBetween(sender.writeTimes()[r.bytes.size() - 1], r.end), 30) << round;
        }
        if (!KeptToPlan(sender, c.gapMs))
            continue;
        onPlan = true;
        EXPECT_EQ(r.bytes, sent) << round;
        if (c.endsAtLastByte) {
            bestMs = std::min(bestMs, afterLastMs);
        } else {
            EXPECT_LE(afterLastMs, 30 + posix::kRestSlice.count() + kSlackMs) << round;
        }
        line.DropInput();
    }
    EXPECT_TRUE(onPlan) << "the far end never kept to its plan in five rounds";
    if (c.endsAtLastByte) {
        EXPECT_LT(bestMs, 25);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rule, RestOfReply,
    ::testing::Combine(::testing::Values(
                           // The whole reply at the line's rate: the read ends with its last byte.
                           RestCase{"FullReply", B9600, 21, 1, 21, true},
                           // A far end eight times faster than its line: the reply comes whole during a
                           // sleep and is taken at the next look, within a slice.
                           RestCase{"FasterThanTheLine", B1200, 21, 1, 21, true},
                           // 5 bytes of 8 at the line's rate: 30 ms after the fifth.
                           RestCase{"ShortReply", B1200, 5, 8, 8, false},
                           // 25 ms between bytes never ends the read; the 30 ms after the sixth do.
                           RestCase{"GapsOf25Ms", B1200, 6, 25, 8, false}),
                       ::testing::Values(RestWait::kInOneGo, RestWait::kEachByte)),
    [](const ::testing::TestParamInfo<std::tuple<RestCase, RestWait>> &p) {
        return std::string(std::get<0>(p.param).name) + NameOf(std::get<1>(p.param));
    });

class RestWaitTest : public ::testing::TestWithParam<RestWait> {};

TEST_P(RestWaitTest, HangUpEndsTheReadAtOnce) {
    RawPtyLine line(B1200);
    ASSERT_TRUE(line.ready());
    Clock::time_point hungUpAt;
    std::thread farEnd([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        for (const std::uint8_t b : Bytes{0x01, 0x03, 0x10}) {
            (void)::write(line.pty().masterFd(), &b, 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(8));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10)); // within the 30 ms after a byte
        hungUpAt = Clock::now();
        line.pty().HangUp();
    });
    const ReadOutcome r = line.Read(8, 3000, GetParam()); // would last 3240 ms
    farEnd.join();
    // What the terminal still held at the hang-up goes with it; what was taken stays, in order.
    const Bytes sent{0x01, 0x03, 0x10};
    ASSERT_LE(r.bytes.size(), sent.size());
    EXPECT_EQ(r.bytes, Bytes(sent.begin(), sent.begin() + static_cast<long>(r.bytes.size())));
    EXPECT_GE(MsBetween(hungUpAt, r.end), 0);
    EXPECT_LT(MsBetween(hungUpAt, r.end), kSlackMs);
}

INSTANTIATE_TEST_SUITE_P(Both, RestWaitTest, ::testing::Values(RestWait::kInOneGo, RestWait::kEachByte),
                         [](const ::testing::TestParamInfo<RestWait> &p) {
                             return std::string(NameOf(p.param));
                         });

// The point of waiting in one go: 21 bytes at 9600 bit/s, one a millisecond, wake the reader a handful
// of times, not once a byte. The wait byte by byte in the same rounds shows that the bytes really came
// one at a time.
TEST(RestInOneGo, WakesAHandfulOfTimesForATricklingReply) {
    RawPtyLine line(B9600);
    ASSERT_TRUE(line.ready());
    const Bytes sent = Numbered(21);
    int fewestInOneGo = 1000, mostEachByte = 0;
    for (int round = 0; round < 5 && (fewestInOneGo > 8 || mostEachByte < 15); ++round) {
        for (RestWait wait : {RestWait::kInOneGo, RestWait::kEachByte}) {
            TimedSender sender(line.pty().masterFd(), sent, 5, 1);
            const ReadOutcome r = line.Read(21, 500, wait);
            sender.Join();
            ASSERT_EQ(r.bytes, sent) << NameOf(wait) << " round " << round;
            if (wait == RestWait::kInOneGo)
                fewestInOneGo = std::min(fewestInOneGo, r.tally.wakeUps);
            else
                mostEachByte = std::max(mostEachByte, r.tally.wakeUps);
        }
    }
    EXPECT_GE(mostEachByte, 15);
    EXPECT_LE(fewestInOneGo, 8);
}

// The reader sleeps only where that saves wake-ups: when the rest takes at least twice the final
// stretch on the wire. A far end faster than the line's rate still gets its reply through whole.
struct ThresholdCase {
    const char *name;
    speed_t speed;
    int count; // the first byte comes alone, the rest 15 ms later in one write
    bool sleeps;
};

class RestThreshold : public ::testing::TestWithParam<ThresholdCase> {};

TEST_P(RestThreshold, DecidesTheWait) {
    const ThresholdCase &c = GetParam();
    RawPtyLine line(c.speed);
    ASSERT_TRUE(line.ready());
    const Bytes sent = Numbered(c.count);
    // A busy machine may wake the reader only after the rest has come too: it then takes all at once
    // and has no rest to wait for, and that round says nothing.
    bool restAwaited = false;
    for (int round = 0; round < 5 && !restAwaited; ++round) {
        line.pty().SendAfter(Bytes(sent.begin(), sent.begin() + 1), 5);
        line.pty().SendAfter(Bytes(sent.begin() + 1, sent.end()), 20);
        const ReadOutcome r = line.Read(c.count, 500, RestWait::kInOneGo);
        line.pty().WaitRequests();
        EXPECT_EQ(r.bytes, sent) << round;
        restAwaited = r.tally.wakeUps > 1;
        if (restAwaited) {
            EXPECT_EQ(r.tally.sleeps > 0, c.sleeps) << r.tally.sleeps;
        }
    }
    EXPECT_TRUE(restAwaited) << "the reader never took the first byte alone in five rounds";
}

INSTANTIATE_TEST_SUITE_P(Rule, RestThreshold,
                         ::testing::Values(
                             // 2 bytes at 1200 bit/s: 16.7 ms on the wire.
                             ThresholdCase{"TwoBytesAt1200", B1200, 3, true},
                             // 3 bytes at 9600 bit/s: 3.1 ms.
                             ThresholdCase{"ThreeBytesAt9600", B9600, 4, false},
                             // 20 bytes at 9600 bit/s: 20.8 ms.
                             ThresholdCase{"TwentyBytesAt9600", B9600, 21, true},
                             // 20 bytes at 115200 bit/s: 1.7 ms.
                             ThresholdCase{"TwentyBytesAt115200", B115200, 21, false},
                             // 299 bytes at 115200 bit/s: 26 ms.
                             ThresholdCase{"LongReplyAt115200", B115200, 300, true}),
                         [](const ::testing::TestParamInfo<ThresholdCase> &p) {
                             return std::string(p.param.name);
                         });

// A descriptor that is no terminal has no read minimum: it is read byte by byte, by the same rule.
TEST(RestInOneGo, APipeIsReadByteByByte) {
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_NONBLOCK | O_CLOEXEC), 0);
    TimedSender sender(ends[1], {0x01, 0x83, 0x02, 0xC0, 0xF1}, 10, 8);
    std::uint8_t buffer[8] = {};
    ReadWaitTally tally;
    const int got =
        posix::ReadWithinLimit(ends[0], buffer, 8, posix::ReadTotalLimit(8, 500), RestWait::kInOneGo, &tally);
    const auto end = Clock::now();
    const auto lastWrite = sender.Join();
    EXPECT_EQ(got, 5);
    EXPECT_EQ(Bytes(buffer, buffer + 5), sender.bytes());
    EXPECT_EQ(tally.sleeps, 0);
    EXPECT_GE(MsBetween(lastWrite, end), 30);
    ::close(ends[0]);
    ::close(ends[1]);
}

} // namespace
} // namespace vexlor

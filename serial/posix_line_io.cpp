#include "serial/posix_line_io.h"

#include "serial/posix_line_speed.h"

#include <cerrno>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>

namespace vexlor::posix {
namespace {

using Clock = std::chrono::steady_clock; // CLOCK_MONOTONIC on Linux

timespec ToTimespec(Clock::duration d) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(d).count();
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
    ts.tv_nsec = static_cast<long>(ns % 1'000'000'000);
    return ts;
}

enum class WaitResult { Ready, TimedOut, Failed };

// Waits until fd reports one of the wanted events or the deadline passes. A hang-up or error flag
// without the wanted event is a failure; an interrupted wait continues with the time that is left.
WaitResult WaitFor(int fd, short events, Clock::time_point deadline, int *wakeUps = nullptr) {
    for (;;) {
        const auto now = Clock::now();
        if (now >= deadline)
            return WaitResult::TimedOut;
        pollfd p{fd, events, 0};
        // The kernel may let a long wait end up to 0.1 % late (timer slack); slices of at most 100 ms
        // keep a 2 s time-out within a fraction of a millisecond.
        const timespec left =
            ToTimespec(std::min<Clock::duration>(deadline - now, std::chrono::milliseconds(100)));
        const int rc = ::ppoll(&p, 1, &left, nullptr);
        if (wakeUps)
            ++*wakeUps;
        if (rc < 0) {
            if (errno == EINTR)
                continue;
            return WaitResult::Failed;
        }
        if (rc == 0)
            continue; // the loop head decides whether the deadline has passed
        if (p.revents & events)
            return WaitResult::Ready;
        return WaitResult::Failed; // POLLHUP, POLLERR or POLLNVAL alone
    }
}

} // namespace

int WriteAllBytes(int fd, const std::uint8_t *data, int length) {
    int done = 0;
    while (done < length) {
        const ssize_t n = ::write(fd, data + done, static_cast<std::size_t>(length - done));
        if (n > 0) {
            done += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const WaitResult room = WaitFor(fd, POLLOUT, Clock::now() + kWriteStallLimit);
            if (room == WaitResult::Ready)
                continue;
            if (room == WaitResult::TimedOut)
                return done;
        }
        return -1; // an error, or a write that took nothing without saying why
    }
    return done;
}

int ReadWithTimeouts(int fd, std::uint8_t *buffer, int count, int timeoutMs) {
    return ReadWithinLimit(fd, buffer, count, ReadTotalLimit(count, timeoutMs));
}

namespace {

// One read in progress: the bytes taken so far and the deadline of the whole read.
struct PendingRead {
    int fd;
    std::uint8_t *buffer;
    int count;
    Clock::time_point totalDeadline;
    ReadWaitTally &tally;
    int got = 0;

    int rest() const { return count - got; }

    enum class Take { kTook, kNothing, kEnded };
    // Takes what is queued, up to the rest. A read of 0 (hang-up) or an error (EIO: the device went
    // away) ends the read; EAGAIN means the readiness was stale or nothing is queued.
    Take TakeQueued() {
        const ssize_t n = ::read(fd, buffer + got, static_cast<std::size_t>(rest()));
        if (n > 0) {
            got += static_cast<int>(n);
            return Take::kTook;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            return Take::kNothing;
        return Take::kEnded;
    }
};

// Waits with a wake-up for each byte (or burst) until the read is complete, kByteInterval passes
// after the last byte taken (once a byte is in), the total deadline passes, or the line fails.
void WaitEachByte(PendingRead &read) {
    auto deadline =
        read.got > 0 ? std::min(read.totalDeadline, Clock::now() + kByteInterval) : read.totalDeadline;
    while (read.rest() > 0) {
        if (WaitFor(read.fd, POLLIN, deadline, &read.tally.wakeUps) != WaitResult::Ready)
            return;
        switch (read.TakeQueued()) {
        case PendingRead::Take::kTook:
            deadline = std::min(read.totalDeadline, Clock::now() + kByteInterval);
            break;
        case PendingRead::Take::kNothing:
            break; // readiness was stale; wait again
        case PendingRead::Take::kEnded:
            return;
        }
    }
}

// The time one byte takes on fd's wire (10 bits a byte, 8-N-1); zero when fd is no terminal.
Clock::duration ByteTimeOf(int fd) {
    const int rate = CurrentLineSpeed(fd); // -1: not a terminal
    if (rate <= 0)
        return Clock::duration::zero();
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(10.0 / rate));
}

// Sleeps on the monotonic clock until the given time, through interruptions. The descriptor is not
// watched meanwhile, so arriving bytes do not wake the reader.
void SleepUntil(Clock::time_point until) {
    const timespec at = ToTimespec(until.time_since_epoch());
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}

// Waits for the rest in one go (see RestWait::kInOneGo). While the rest cannot yet be complete on the
// wire and bytes keep coming, the reader sleeps and then looks at the queue (FIONREAD): a look that
// finds the count unchanged kByteInterval after it last changed has seen kByteInterval without a byte,
// and ends the read. When the rest can be complete soon, or a look finds no new byte, the reader takes
// what is queued and waits on the descriptor: for the last bytes (so a full reply ends with its last
// byte), or for the next byte after a pause, or for the end of the 30 ms.
void WaitRestInOneGo(PendingRead &read, Clock::duration byteTime) {
    auto lastChange = Clock::now(); // at or after the last byte seen to arrive
    int queued = 0;                 // bytes that arrived and are not taken yet
    bool arriving = true;           // the last byte came within the last look
    while (read.rest() > 0) {
        const auto now = Clock::now();
        if (now >= read.totalDeadline)
            break;
        // The soonest the rest can be in: the first byte still to come may be nearly through already.
        const auto restOnWire = byteTime * (read.rest() - queued - 1);
        if (arriving && restOnWire - kFinalStretch >= kFinalStretch) {
            const auto wake =
                std::min({now + kRestSlice, now + restOnWire - kFinalStretch, read.totalDeadline});
            SleepUntil(wake);
            ++read.tally.wakeUps;
            ++read.tally.sleeps;
            // The clock before the look bounds the silence seen; the clock after a change bounds its byte.
            const auto lookedAt = Clock::now();
            int nowQueued = 0;
            if (::ioctl(read.fd, FIONREAD, &nowQueued) != 0)
                break; // a hang-up or an unplugged device
            arriving = nowQueued != queued;
            if (arriving) {
                queued = nowQueued;
                lastChange = Clock::now();
            } else if (lookedAt - lastChange >= kByteInterval) {
                break;
            }
            if (queued >= read.rest())
                break; // all in: taken below
            continue;
        }
        if (queued > 0) {
            const int before = read.got;
            if (read.TakeQueued() == PendingRead::Take::kEnded)
                return;
            if (read.got - before > queued)
                lastChange = Clock::now(); // a byte came after the look
            queued = 0;
        }
        const WaitResult waited = WaitFor(
            read.fd, POLLIN, std::min(read.totalDeadline, lastChange + kByteInterval), &read.tally.wakeUps);
        if (waited != WaitResult::Ready)
            break;
        const PendingRead::Take took = read.TakeQueued();
        if (took == PendingRead::Take::kEnded)
            return;
        if (took == PendingRead::Take::kTook) {
            lastChange = Clock::now();
            arriving = true;
        }
    }
    if (read.rest() > 0 && queued > 0)
        (void)read.TakeQueued();
}

} // namespace

int ReadWithinLimit(int fd, std::uint8_t *buffer, int count, std::chrono::milliseconds totalLimit,
                    RestWait rest, ReadWaitTally *tally) {
    ReadWaitTally unused;
    PendingRead read{fd, buffer, count, Clock::now() + totalLimit, tally ? *tally : unused};
    if (count <= 0)
        return 0;
    // Until the first byte: one wake-up when it comes (the minimum is 1).
    while (read.got == 0) {
        if (WaitFor(fd, POLLIN, read.totalDeadline, &read.tally.wakeUps) != WaitResult::Ready)
            return 0;
        if (read.TakeQueued() == PendingRead::Take::kEnded)
            return 0;
    }
    if (read.rest() > 1 && rest == RestWait::kInOneGo) {
        const Clock::duration byteTime = ByteTimeOf(fd);
        if (byteTime > Clock::duration::zero()) {
            WaitRestInOneGo(read, byteTime);
            return read.got;
        }
    }
    WaitEachByte(read);
    return read.got;
}

void DiscardInput(int fd) {
    ::tcflush(fd, TCIFLUSH);
    std::uint8_t scratch[256];
    for (int dropped = 0; dropped < kDiscardLimitBytes;) {
        const ssize_t n = ::read(fd, scratch, sizeof scratch);
        if (n <= 0) // EAGAIN: nothing more waiting (or an error, which the next read reports)
            return;
        dropped += static_cast<int>(n);
    }
}

} // namespace vexlor::posix

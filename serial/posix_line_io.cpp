#include "serial/posix_line_io.h"

#include <cerrno>
#include <poll.h>
#include <termios.h>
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
WaitResult WaitFor(int fd, short events, Clock::time_point deadline) {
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

int ReadWithinLimit(int fd, std::uint8_t *buffer, int count, std::chrono::milliseconds totalLimit) {
    const auto totalDeadline = Clock::now() + totalLimit;
    auto deadline = totalDeadline;
    int got = 0;
    while (got < count) {
        if (WaitFor(fd, POLLIN, deadline) != WaitResult::Ready)
            break;
        const ssize_t n = ::read(fd, buffer + got, static_cast<std::size_t>(count - got));
        if (n > 0) {
            got += static_cast<int>(n);
            deadline = std::min(totalDeadline, Clock::now() + kByteInterval);
            continue;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue; // readiness was stale; wait again
        break;        // 0: hang-up; EIO: the device went away
    }
    return got;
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

/*
 * Sends a reply to a non-blocking descriptor, either in as few writes as it takes or one byte at a
 * time on a schedule. WritePaced asks WaitUntil for the moment each paced byte is due, and
 * WaitWritable for room once the descriptor is full. All three watch the same stop flag; when it
 * is set, the rest of the reply stays unsent and the caller gets no count.
 */
#include "sim/served_line.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace vexlor::sim {
namespace {

// Waits for the far end to take output; false after a second without room, or on stop.
bool WaitWritable(int fd, const volatile std::sig_atomic_t &stop) {
    pollfd p{fd, POLLOUT, 0};
    const int rc = ::poll(&p, 1, 1000);
    return rc > 0 && !stop;
}

} // namespace

bool WaitUntil(Clock::time_point deadline, const volatile std::sig_atomic_t &stop) {
    while (!stop) {
        const auto left = deadline - Clock::now();
        if (left <= Clock::duration::zero())
            return true;
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        timespec ts{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
        if (::ppoll(nullptr, 0, &ts, nullptr) < 0 && errno == EINTR)
            continue; // the loop looks at stop again
    }
    return false;
}

void WritePaced(int fd, const Bytes &bytes, Clock::duration byteTime,
                const volatile std::sig_atomic_t &stop) {
    const auto start = Clock::now();
    std::size_t sent = 0;
    while (sent < bytes.size() && !stop) {
        std::size_t chunk = bytes.size() - sent;
        if (byteTime > Clock::duration::zero()) {
            // Due times count from start, not from the previous byte, so late wake-ups do not add
            // up: at 1 ms a byte, the third one (sent = 2) leaves at start + 3 ms.
            if (!WaitUntil(start + byteTime * static_cast<long>(sent + 1),
                           stop)) // when its 10 bits are through
                return;
            chunk = 1;
        }
        const ssize_t n = ::write(fd, bytes.data() + sent, chunk);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (!(n < 0 && errno == EAGAIN && WaitWritable(fd, stop))) {
            return;
        }
    }
}

} // namespace vexlor::sim

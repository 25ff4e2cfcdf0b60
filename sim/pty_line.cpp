#include "sim/pty_line.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace vexlor::sim {
namespace {

speed_t SpeedOf(int baud) {
    switch (baud) {
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    default:
        return B0;
    }
}

// Waits for the master side to take output; false after a second without room, or on stop.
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

PtyLine::PtyLine(int baud) {
    if (::openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0)
        throw std::runtime_error(std::string("openpty: ") + std::strerror(errno));
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    termios tio{};
    ::tcgetattr(slave_, &tio);
    ::cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    if (SpeedOf(baud) != B0)
        ::cfsetspeed(&tio, SpeedOf(baud)); // shown to the tool; a pseudo-terminal does not pace
    ::tcsetattr(slave_, TCSANOW, &tio);
    const char *name = ::ttyname(slave_);
    if (!name)
        throw std::runtime_error("ttyname failed");
    devicePath_ = name;
}

PtyLine::~PtyLine() {
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
}

std::size_t PtyLine::Read(std::uint8_t *buffer, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(master_, buffer, size);
        if (n < 0 && errno == EINTR)
            continue;
        return n > 0 ? static_cast<std::size_t>(n) : 0;
    }
}

void PtyLine::Write(const Bytes &bytes, Clock::duration byteTime, const volatile std::sig_atomic_t &stop) {
    const auto start = Clock::now();
    std::size_t sent = 0;
    while (sent < bytes.size() && !stop) {
        std::size_t chunk = bytes.size() - sent;
        if (byteTime > Clock::duration::zero()) {
            if (!WaitUntil(start + byteTime * static_cast<long>(sent + 1),
                           stop)) // when its 10 bits are through
                return;
            chunk = 1;
        }
        const ssize_t n = ::write(master_, bytes.data() + sent, chunk);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (!(n < 0 && errno == EAGAIN && WaitWritable(master_, stop))) {
            return;
        }
    }
}

} // namespace vexlor::sim

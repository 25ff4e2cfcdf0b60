/*
 * Opens a pseudo-terminal pair, keeps both ends for the object's life and moves bytes over the
 * master end. The slave end serves to find the device path and to see which speed the other side
 * has set, and Read uses that speed to decide whether received bytes count.
 */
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

} // namespace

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
    ownSpeed_ = SpeedOf(baud);
    if (ownSpeed_ != B0)
        ::cfsetspeed(&tio, ownSpeed_); // shown to the tool; a pseudo-terminal does not pace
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

// Both sides of a pseudo-terminal share one set of line settings: the speed the tool set on its side
// is the speed the simulator sees.
bool PtyLine::AtOwnRate() const {
    termios tio{};
    // A failed query counts as a match, so an unreadable setting does not silence the line.
    return ownSpeed_ == B0 || ::tcgetattr(slave_, &tio) != 0 || ::cfgetospeed(&tio) == ownSpeed_;
}

std::size_t PtyLine::Read(std::uint8_t *buffer, std::size_t size) {
    for (;;) {
        // The master is non-blocking: with nothing waiting, read fails and the result is 0. Only
        // an interrupted call is repeated.
        const ssize_t n = ::read(master_, buffer, size);
        if (n < 0 && errno == EINTR)
            continue;
        // Checked after the read so that the unwanted bytes have left the kernel's queue; left
        // there, they would keep waking the poll and be heard once the speed matched.
        if (n > 0 && !AtOwnRate())
            return 0;
        return n > 0 ? static_cast<std::size_t>(n) : 0;
    }
}

void PtyLine::Write(const Bytes &bytes, Clock::duration byteTime, const volatile std::sig_atomic_t &stop) {
    WritePaced(master_, bytes, byteTime, stop);
}

} // namespace vexlor::sim

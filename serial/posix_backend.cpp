// The serial backend on POSIX termios: devices are opened exclusively, raw 8-N-1 without flow
// control, and read with the port table's time-out rule on the monotonic clock.
#include "serial/line_backend.h"
#include "serial/posix_line_io.h"
#include "serial/posix_line_speed.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace vexlor {
namespace {

// --- Line settings of an open device: raw 8-N-1 without flow control, the speed, low latency ---

struct StandardSpeed {
    int rate;
    speed_t code;
};

constexpr StandardSpeed kStandardSpeeds[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},         {150, B150},
    {200, B200},         {300, B300},         {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},       {4800, B4800},       {9600, B9600},       {19200, B19200},     {38400, B38400},
    {57600, B57600},     {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
};

const StandardSpeed *FindStandardSpeed(int rate) {
    for (const StandardSpeed &s : kStandardSpeeds)
        if (s.rate == rate)
            return &s;
    return nullptr;
}

// Puts the terminal fd into raw mode, 8 data bits, no parity, one stop bit, receiver on, modem
// control lines ignored (CLOCAL), no RTS/CTS and no XON/XOFF flow control, at its current speed.
// Reads are set to return what is there (VMIN 1, VTIME 0 with the fd non-blocking, so a read without
// data gives EAGAIN and a read of 0 means hang-up). Returns false when fd is not a terminal or the
// driver refuses the settings.
bool ConfigureRawLine(int fd) {
    termios line{};
    if (::tcgetattr(fd, &line) != 0)
        return false;
    ::cfmakeraw(&line);
    line.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    line.c_cflag |= CS8 | CLOCAL | CREAD;
    line.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    line.c_cc[VMIN] = 1;
    line.c_cc[VTIME] = 0;
    return ::tcsetattr(fd, TCSANOW, &line) == 0;
}

// Sets the line speed: a rate of the standard table through cfsetspeed, any other positive rate
// through the custom-speed interface. Returns false when the rate is refused (not positive, or the
// driver does not take it); the line then keeps its previous speed.
bool ApplyLineSpeed(int fd, int baudRate) {
    const StandardSpeed *standard = FindStandardSpeed(baudRate);
    if (!standard)
        return posix::SetCustomLineSpeed(fd, baudRate);
    termios line{};
    if (::tcgetattr(fd, &line) != 0)
        return false;
    ::cfsetispeed(&line, standard->code);
    ::cfsetospeed(&line, standard->code);
    return ::tcsetattr(fd, TCSANOW, &line) == 0;
}

// Asks the driver for low-latency receive (USB adapters otherwise hold received bytes up to 16 ms).
// Drivers without the serial-info interface (pseudo-terminals among them) refuse; that is ignored.
void RequestLowLatency(int fd) {
    serial_struct info{};
    if (::ioctl(fd, TIOCGSERIAL, &info) != 0)
        return;
    info.flags |= ASYNC_LOW_LATENCY;
    (void)::ioctl(fd, TIOCSSERIAL, &info);
}

// --- The backend ---

// The handle is the descriptor plus one, so that descriptor 0 still gives a non-zero handle.
PortHandle HandleOf(int fd) {
    return static_cast<PortHandle>(fd) + 1;
}
int FdOf(PortHandle handle) {
    return static_cast<int>(handle - 1);
}

// Exclusive use: TIOCEXCL keeps other openers out (except privileged ones); the advisory lock keeps
// out every opener that asks for it, privileged or not, this tool included. The lock goes with the
// descriptor's last close.
bool TakeExclusive(int fd) {
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::ioctl(fd, TIOCEXCL) == 0;
}

PortOpenReason ReasonOf(int error) {
    switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case ENOTDIR:
        return PortOpenReason::kNoSuchDevice;
    case EACCES:
    case EPERM:
        return PortOpenReason::kPermissionDenied;
    case EBUSY:
    case EWOULDBLOCK:
        return PortOpenReason::kBusy;
    case ENOTTY:
        return PortOpenReason::kNotSerial;
    default:
        return PortOpenReason::kOther;
    }
}

LineOpenResult Failed(PortOpenReason reason, int error) {
    LineOpenResult result;
    result.report.reason = reason;
    result.report.systemError = error;
    return result;
}

class PosixSerialBackend : public LineBackend {
  public:
    LineOpenResult Open(const PortTextTarget &line, int baudRate) override {
        // Non-blocking, so that a line without carrier does not hold the open.
        const int fd = ::open(line.devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return Failed(ReasonOf(errno), errno);
        if (!::isatty(fd)) {
            ::close(fd);
            return Failed(PortOpenReason::kNotSerial, 0);
        }
        if (!TakeExclusive(fd)) {
            const int error = errno;
            ::close(fd); // another user's exclusive flag stays as it is
            return Failed(ReasonOf(error), error);
        }
        if (!ConfigureRawLine(fd)) {
            const int error = errno;
            ReleaseAndClose(fd);
            return Failed(ReasonOf(error), error);
        }
        LineOpenResult opened;
        opened.report.speedRefused = !ApplyLineSpeed(fd, baudRate); // a refused speed leaves the old one
        RequestLowLatency(fd);
        ::tcflush(fd, TCIOFLUSH);
        opened.handle = HandleOf(fd);
        return opened;
    }

    bool Close(PortHandle handle) override { return ReleaseAndClose(FdOf(handle)); }

    int Write(PortHandle handle, const std::uint8_t *data, int length) override {
        return posix::WriteAllBytes(FdOf(handle), data, length);
    }

    int Read(PortHandle handle, std::uint8_t *buffer, int count, int timeoutMs) override {
        return posix::ReadWithTimeouts(FdOf(handle), buffer, count, timeoutMs);
    }

    int ReadWithin(PortHandle handle, std::uint8_t *buffer, int count, int totalMs) override {
        return posix::ReadWithinLimit(FdOf(handle), buffer, count, std::chrono::milliseconds(totalMs));
    }

    // A hang-up (the far end of a pseudo-terminal closed, a USB adapter unplugged) or an error shows in
    // poll's events at once.
    bool Gone(PortHandle handle) override {
        pollfd p{FdOf(handle), POLLIN, 0};
        return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
    }

    void PurgeInput(PortHandle handle) override { posix::DiscardInput(FdOf(handle)); }

    int InputWaiting(PortHandle handle) override {
        int waiting = 0;
        return ::ioctl(FdOf(handle), FIONREAD, &waiting) == 0 ? waiting : 0;
    }

  private:
    // The exclusive flag belongs to the terminal, not to the descriptor: it would outlive this close
    // while another descriptor keeps the terminal open, so it is cleared first. Linux releases the
    // descriptor even when close reports an error; only a descriptor that was not open is a failure.
    static bool ReleaseAndClose(int fd) {
        (void)::ioctl(fd, TIOCNXCL);
        return ::close(fd) == 0 || errno != EBADF;
    }
};

} // namespace

LineBackend &DeviceLineBackend() {
    static PosixSerialBackend backend;
    return backend;
}

} // namespace vexlor

// The serial backend on POSIX termios: devices are opened exclusively, raw 8-N-1 without flow
// control, and read with the port table's time-out rule on the monotonic clock.
#include "serial/line_backend.h"
#include "serial/posix_line_io.h"
#include "serial/posix_line_setup.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace vexlor {
namespace {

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
        if (!posix::ConfigureRawLine(fd)) {
            const int error = errno;
            ReleaseAndClose(fd);
            return Failed(ReasonOf(error), error);
        }
        LineOpenResult opened;
        opened.report.speedRefused =
            !posix::ApplyLineSpeed(fd, baudRate); // a refused speed leaves the old one
        posix::RequestLowLatency(fd);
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

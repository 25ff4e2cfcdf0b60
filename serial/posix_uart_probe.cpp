/*
 * Asks the driver for the UART type through a short-lived descriptor.
 */
#include "serial/posix_uart_probe.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace vexlor::posix {

bool ReportsRealUart(const std::string &path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == EBUSY; // held exclusively: in use, so it is there
    serial_struct info{};
    // The type counts only after the ioctl succeeded; a plain file fails it.
    const bool real = ::ioctl(fd, TIOCGSERIAL, &info) == 0 && info.type != PORT_UNKNOWN;
    ::close(fd);
    return real;
}

} // namespace vexlor::posix

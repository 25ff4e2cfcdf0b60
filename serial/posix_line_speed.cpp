#include "serial/posix_line_speed.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace vexlor::posix {

bool SetCustomLineSpeed(int fd, int baudRate) {
    if (baudRate <= 0)
        return false;
    termios2 line{};
    if (::ioctl(fd, TCGETS2, &line) != 0)
        return false;
    // Output speed from c_ospeed; input bits cleared so the input speed follows the output speed.
    line.c_cflag &= ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT));
    line.c_cflag |= BOTHER;
    line.c_ospeed = static_cast<speed_t>(baudRate);
    line.c_ispeed = static_cast<speed_t>(baudRate);
    // A UART driver may round the rate to what its divisor gives; that counts as taken.
    return ::ioctl(fd, TCSETS2, &line) == 0;
}

int CurrentLineSpeed(int fd) {
    termios2 line{};
    if (::ioctl(fd, TCGETS2, &line) != 0)
        return -1;
    return static_cast<int>(line.c_ospeed);
}

} // namespace vexlor::posix

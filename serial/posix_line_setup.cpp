/*
 * Reads the device's current settings, changes only the fields concerned and writes the whole set
 * back, so setting the speed after raw mode keeps raw mode. Rates in the table go through the C
 * library's termios, the others, such as 250000, through SetCustomLineSpeed. Nothing is remembered
 * between calls.
 */
#include "serial/posix_line_setup.h"

#include "serial/posix_line_speed.h"

#include <linux/serial.h>
#include <sys/ioctl.h>
#include <termios.h>

namespace vexlor::posix {
namespace {

struct StandardSpeed {
    int rate;
    speed_t code;
};

// The B constants are codes, not in general the rate as a number, hence the lookup.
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

} // namespace

bool ConfigureRawLine(int fd) {
    termios line{};
    if (::tcgetattr(fd, &line) != 0)
        return false;
    ::cfmakeraw(&line);
    // cfmakeraw leaves stop bits and RTS/CTS alone; without this, the settings of the port's
    // previous user would stay in force.
    line.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    line.c_cflag |= CS8 | CLOCAL | CREAD;
    line.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    line.c_cc[VMIN] = 1;
    line.c_cc[VTIME] = 0;
    return ::tcsetattr(fd, TCSANOW, &line) == 0;
}

bool ApplyLineSpeed(int fd, int baudRate) {
    const StandardSpeed *standard = FindStandardSpeed(baudRate);
    // Zero and negative rates miss the table too and are refused there.
    if (!standard)
        return SetCustomLineSpeed(fd, baudRate);
    termios line{};
    if (::tcgetattr(fd, &line) != 0)
        return false;
    ::cfsetispeed(&line, standard->code);
    ::cfsetospeed(&line, standard->code);
    return ::tcsetattr(fd, TCSANOW, &line) == 0;
}

void RequestLowLatency(int fd) {
    serial_struct info{};
    if (::ioctl(fd, TIOCGSERIAL, &info) != 0)
        return;
    // TIOCSSERIAL takes the whole structure, so the flag is added to what the driver just
    // reported.
    info.flags |= ASYNC_LOW_LATENCY;
    (void)::ioctl(fd, TIOCSSERIAL, &info);
}

} // namespace vexlor::posix

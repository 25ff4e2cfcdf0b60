// The line as the open leaves it: raw 8-N-1 without flow control, at the asked speed (standard or
// custom), and at its old speed when the asked one is refused.
#include "serial/port_table.h"
#include "serial/posix_line_speed.h"
#include "tests/serial/serial_fixtures.h"
#include "tests/support/pty_pair.h"

#include <gtest/gtest.h>

#include <termios.h>

namespace vexlor {
namespace {

using test::PtyPair;
using LineSettings = test::PortTableTest;

class LineSpeed : public test::PortTableTest, public ::testing::WithParamInterface<int> {};

TEST_P(LineSpeed, IsSetAsAsked) {
    PtyPair pty;
    ASSERT_EQ(OpenPortPath(pty.slavePath(), GetParam(), nullptr), 0);
    EXPECT_EQ(posix::CurrentLineSpeed(pty.slaveFd()), GetParam());
}

// Standard rates, then rates outside the standard table (set through the custom-speed interface).
INSTANTIATE_TEST_SUITE_P(Rates, LineSpeed,
                         ::testing::Values(1200, 9600, 19200, 115200, 14400, 128000, 256000));

TEST_F(LineSettings, LineIsRawEightNoneOneWithoutFlowControl) {
    PtyPair pty;
    termios cooked{};
    ASSERT_EQ(::tcgetattr(pty.slaveFd(), &cooked), 0);
    cooked.c_cflag |= PARENB | CSTOPB | CRTSCTS;
    cooked.c_iflag |= IXON | IXOFF | ICRNL;
    cooked.c_lflag |= ICANON | ECHO;
    cooked.c_oflag |= OPOST;
    ASSERT_EQ(::tcsetattr(pty.slaveFd(), TCSANOW, &cooked), 0);

    ASSERT_EQ(OpenPortPath(pty.slavePath(), 9600, nullptr), 0);
    termios line{};
    ASSERT_EQ(::tcgetattr(pty.slaveFd(), &line), 0);
    EXPECT_EQ(line.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(line.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(line.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
    EXPECT_EQ(line.c_iflag & (IXON | IXOFF | IXANY | ICRNL | INPCK | ISTRIP), 0u);
    EXPECT_EQ(line.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(line.c_oflag & OPOST, 0u);
}

TEST_F(LineSettings, ARefusedSpeedKeepsTheOldOneAndTheOpenSucceeds) {
    PtyPair pty;
    ASSERT_EQ(OpenPortPath(pty.slavePath(), 19200, nullptr), 0);
    ASSERT_EQ(ClosePort(0), 1);
    for (int refused : {0, -9600}) {
        ASSERT_EQ(OpenPortPath(pty.slavePath(), refused, nullptr), 0) << refused;
        EXPECT_EQ(posix::CurrentLineSpeed(pty.slaveFd()), 19200) << refused;
        EXPECT_EQ(SerialPortTable()[0].nBaudRate, refused);
        ASSERT_EQ(ClosePort(0), 1);
    }
}

} // namespace
} // namespace vexlor

#pragma once
// Line speeds outside the standard Bxxx table, through the kernel's termios2 interface (BOTHER).
// Kept in its own file because the kernel's termios structures clash with the C library's <termios.h>.

namespace vexlor::posix {

// Sets input and output speed of the terminal fd to baudRate bit/s (any positive rate the driver
// takes; a UART driver may round it to its divisor). Returns false when baudRate is not positive or
// the driver refuses it; the line then keeps its previous speed. Does not block.
bool SetCustomLineSpeed(int fd, int baudRate);

// The output speed of the terminal fd in bit/s as the driver reports it (standard or custom), or -1
// when fd is not a terminal.
int CurrentLineSpeed(int fd);

} // namespace vexlor::posix

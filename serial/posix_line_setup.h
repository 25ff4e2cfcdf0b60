#pragma once
// Line settings of an open serial device: raw 8-N-1 without flow control, the speed, low latency.

namespace vexlor::posix {

// Puts the terminal fd into raw mode, 8 data bits, no parity, one stop bit, receiver on, modem
// control lines ignored (CLOCAL), no RTS/CTS and no XON/XOFF flow control, at its current speed.
// Reads are set to return what is there (VMIN 1, VTIME 0 with the fd non-blocking, so a read without
// data gives EAGAIN and a read of 0 means hang-up). Returns false when fd is not a terminal or the
// driver refuses the settings.
bool ConfigureRawLine(int fd);

// Sets the line speed: a rate of the standard table through cfsetspeed, any other positive rate
// through the custom-speed interface. Returns false when the rate is refused (not positive, or the
// driver does not take it); the line then keeps its previous speed.
bool ApplyLineSpeed(int fd, int baudRate);

// Asks the driver for low-latency receive (USB adapters otherwise hold received bytes up to 16 ms).
// Drivers without the serial-info interface (pseudo-terminals among them) refuse; that is ignored.
void RequestLowLatency(int fd);

} // namespace vexlor::posix

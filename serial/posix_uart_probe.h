#pragma once
// Tells on-board UARTs that exist from the placeholders that the serial driver registers anyway.

#include <string>

namespace vexlor::posix {

// True when the device at path is a serial port with a real UART behind it (the driver reports a
// UART type other than "unknown"), or is held exclusively by another program (then it is in use, so
// it exists). The device is opened non-blocking and without becoming the controlling terminal, so a
// line without carrier cannot hold the probe; it is closed again at once. False for anything else,
// pseudo-terminals and plain files included.
bool ReportsRealUart(const std::string &path);

} // namespace vexlor::posix

#pragma once
// What the system knows of the device behind a serial port, for the ports window and the port
// directory: the USB adapter's vendor and product IDs, its maker's and product's names and serial
// number, the driver, the UART an on-board port reports, and (on Windows) the name the system shows for
// it. Nothing is opened and nothing reaches the line: opening a serial device raises DTR and RTS, which
// can key an RS-485 adapter's transmitter for a moment.
//
// Linux (port_device_info.cpp) reads sysfs: /sys/class/tty/NAME/device and, for a USB adapter, the
// USB device above it (idVendor, idProduct, manufacturer, product, serial). The sysfs root can be
// replaced for tests through VEXLOR_SYS_DIR (default /sys). Windows (port_device_info_win32.cpp) asks
// SetupAPI for the device of the ports class whose PortName is COMn.

#include <string>

namespace vexlor {

struct PortDeviceInfo {
    std::string vendorId;     // USB vendor ID, four lower-case hex digits ("0403"); empty when not USB
    std::string productId;    // USB product ID
    std::string manufacturer; // as the device names its maker
    std::string product;      // as the device names itself
    std::string serialNumber;
    std::string driver;       // the kernel driver (Linux)
    std::string uartType;     // the UART type number the kernel reports ("4" a 16550A, "0" none); Linux
    std::string friendlyName; // the system's name for the device (Windows)
};

// The system's knowledge of devicePath (a path such as /dev/ttyUSB0, a COMn link to one, or \\.\COM3).
// Fields the system does not know stay empty; a path of no device gives all fields empty. Never fails.
PortDeviceInfo QueryPortDevice(const std::string &devicePath);

namespace posix {

// Whether the kernel shows a UART behind an on-board serial port (a /dev/ttyS* of the device folder),
// from sysfs alone: the tty must have a device, and where the kernel reports the UART type (the "type"
// attribute of the serial core) it must not be 0, the type of the placeholders the serial driver
// registers for ports that are not there; where it reports none, a bound driver counts.
bool ShowsRealUart(const std::string &devicePath);

// Whether path leads to a terminal device, told from the device number alone: a character device
// that sysfs files under the tty class (/sys/dev/char/MAJOR:MINOR), or a pseudo-terminal (which sysfs
// does not list). A plain file, /dev/null or a missing path is none.
bool IsTerminalDevice(const std::string &path);

} // namespace posix
} // namespace vexlor

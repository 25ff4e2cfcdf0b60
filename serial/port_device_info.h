#pragma once
// What the system knows of the device behind a serial port, for the ports window: the USB adapter's
// vendor and product IDs, its maker's and product's names and serial number, the driver, and (on
// Windows) the name the system shows for it. Nothing is opened and nothing reaches the line.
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
    std::string friendlyName; // the system's name for the device (Windows)
};

// The system's knowledge of devicePath (a path such as /dev/ttyUSB0, a COMn link to one, or \\.\COM3).
// Fields the system does not know stay empty; a path of no device gives all fields empty. Never fails.
PortDeviceInfo QueryPortDevice(const std::string &devicePath);

} // namespace vexlor

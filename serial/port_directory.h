#pragma once
// Maps COMn to a device of this machine.
//
// 1. A link named COMn in the user's port folder wins: $XDG_CONFIG_HOME/vexlortool/ports/COMn
//    (default ~/.config/vexlortool/ports/COMn). The simulator publishes itself there.
// 2. Otherwise COMn is the n-th serial device present: USB adapters first (/dev/ttyUSB*, then
//    /dev/ttyACM*, each in numeric order), then on-board UARTs (/dev/ttyS* that sysfs shows a real UART
//    behind, serial/port_device_info.h).
//
// Neither resolving COMn nor listing the table opens any device: opening a serial port raises DTR and
// RTS, which can key an RS-485 adapter's transmitter. Only the port a command uses is opened.
//
// The device folder, the port folder and the sysfs root can be replaced for tests through the
// environment: VEXLOR_DEV_DIR (default /dev), VEXLOR_PORTS_DIR (default as above), VEXLOR_SYS_DIR
// (default /sys).
//
// On Windows (port_directory_win32.cpp) COMn is the system's device \\.\COMn, there is no port folder
// (PortLinkFolder is empty), and a listed COM is present when the system knows its name (under Wine,
// which does not list its dosdevices links by name, when an open without access finds it).

#include <string>
#include <string_view>
#include <vector>

namespace vexlor {

// The user's port folder (created by nobody here; the simulator creates it when it publishes).
std::string PortLinkFolder();

// Whether a port text typed by the operator names a device by its path rather than as COMn: on POSIX
// a text that starts with '/', on Windows one that starts with two backslashes (\\.\COM12).
bool IsDevicePathText(std::string_view text);

// The device path for COMn, or an empty text when there is none (n < 1 included).
std::string ResolveComPort(int n);

struct PortListing {
    int number;         // n of COMn
    std::string device; // the device path it maps to, or empty
    bool present;       // the device exists
    bool linked;        // the mapping comes from a COMn link in the port folder
    bool serial = true; // a present device is a terminal (false: a link to a file, /dev/null, ...)
};

// The COM table for COM1..COMmaxNumber, for `vexlorctl ports`.
std::vector<PortListing> ListComPorts(int maxNumber = 30);

} // namespace vexlor

#pragma once
// Maps COMn to a device of this machine.
//
// 1. A link named COMn in the user's port folder wins: $XDG_CONFIG_HOME/vexlortool/ports/COMn
//    (default ~/.config/vexlortool/ports/COMn). The simulator publishes itself there.
// 2. Otherwise COMn is the n-th serial device present: USB adapters first (/dev/ttyUSB*, then
//    /dev/ttyACM*, each in numeric order), then on-board UARTs (/dev/ttyS* that report a real UART).
//
// The device folder and the port folder can be replaced for tests through the environment:
// VEXLOR_DEV_DIR (default /dev) and VEXLOR_PORTS_DIR (default as above).
//
// On Windows (port_directory_win32.cpp) COMn is the system's device \\.\COMn, there is no port folder
// (PortLinkFolder is empty), and a listed COM is present when the system knows its name or an open
// without read or write access finds it (Wine's dosdevices links).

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

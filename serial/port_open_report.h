#pragma once
// Why an open of a port failed, and whether the line took its speed: the port table's result says only
// -1 or -2, the operator needs the reason (permission, busy, not a serial device, ...).
//
// The report is part of what an open returns (OpenLine, serial/port_table.h; LineBackend::Open,
// serial/line_backend.h). Nothing here changes what the window shows: it reads -1 and shows
// "Port open failed!" as before; vexlorctl prints the reason behind it.

#include <string>

namespace vexlor {

enum class PortOpenReason {
    kNone,             // the open succeeded
    kTableFull,        // all ten slots are in use
    kNoSuchPort,       // the text names no port: COMn maps to no device here, or a COM number below 1
    kNoSuchDevice,     // the device does not exist (ENOENT, ENODEV, ENXIO; ERROR_FILE_NOT_FOUND)
    kPermissionDenied, // the user may not open it (EACCES, EPERM)
    kBusy,             // another program holds it (EBUSY, a lock; ERROR_ACCESS_DENIED on a COM device)
    kNotSerial,        // it opened but is no terminal (a file, /dev/null, a link to the wrong place)
    kNetwork,          // a network line did not connect (the backend's detail says why)
    kOther,            // any other system error (systemError says which)
};

struct PortOpenReport {
    PortOpenReason reason = PortOpenReason::kNone;
    int systemError = 0;       // errno (POSIX) or GetLastError (Windows) behind the reason; 0 for none
    std::string detail;        // a backend's own words, e.g. the resolver's message; may be empty
    std::string device;        // the line tried: what COMn resolved to, the path or the network text
    int comNumber = 0;         // n when the open was of COMn, else 0
    bool speedRefused = false; // the port opened, but the driver kept its previous speed
};

// One English line for the operator, naming the device and the way out, for example
//   "COM3 is /dev/ttyUSB0: permission denied (Permission denied, error 13): join the group 'dialout'
//    that owns it (sudo usermod -aG dialout $USER, then log in again) or give the device a udev rule"
//   "/dev/ttyUSB0 is busy: another program holds it (errno 16)"
//   "/dev/null is not a serial device"
//   "COM7 maps to no serial device of this machine (vexlorctl ports lists them)"
// Empty when the report holds no failure.
std::string PortOpenFailureText(const PortOpenReport &report);

// The system's text for an error number of this platform ("Permission denied").
std::string SystemErrorText(int systemError);

// The way out for a device this user may not open, after ": " (POSIX; empty on Windows, where a COM
// device has no per-user rights). A group is named only when it may read and write the device and is
// not root's: "join the group 'dialout' that owns it (...)". Otherwise the exact udev rule that gives
// the device to the serial group of this system (dialout, or uucp where there is no dialout), with the
// device's own kernel name:
//   SUBSYSTEM=="tty", KERNEL=="ttyUSB0", MODE="0660", GROUP="dialout"
std::string PermissionAdvice(const std::string &device);

// "process PID (NAME)" of another program that has device open, for the busy reason; empty when none is
// visible (always on Windows).
std::string DeviceHolderText(const std::string &device);

// Where device leads when it is a symbolic link (a COMn link of the port folder), else empty.
std::string LinkTargetText(const std::string &device);

} // namespace vexlor

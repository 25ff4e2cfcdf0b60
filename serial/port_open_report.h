#pragma once
// Why the last open of a port failed, and whether the line took its speed: the port table's result
// says only -1 or -2, the operator needs the reason (permission, busy, not a serial device, ...).
//
// The report belongs to the calling thread (lines opened in parallel threads each see their own). Every
// OpenPort / OpenPortPath / OpenPortByText call replaces it at its start; a backend's Open adds the
// system's reason with NoteOpenFailure before it returns 0, and NoteSpeedRefused when the driver
// refused the speed of a port that opened. Nothing here changes what the window shows: it reads -1 and
// shows "Port open failed!" as before; vexlorctl prints the reason behind it.

#include <string>

namespace vexlor {

enum class PortOpenReason {
    kNone,             // the last open succeeded (or none was made on this thread)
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
    std::string device;        // the device tried: what COMn resolved to, or the path as given
    int comNumber = 0;         // n when the open was of COMn, else 0
    bool speedRefused = false; // the port opened, but the driver kept its previous speed
};

// The report of the last open on this thread.
const PortOpenReport &LastPortOpenReport();

// Called by the port table at the start of each open: a fresh report for device (and COM number n,
// or 0). Not for backends.
void BeginPortOpenReport(const std::string &device, int comNumber);

// Called by a backend's Open before it returns 0: the reason and the system's error number (errno or
// GetLastError; 0 when there is none), with optional words of its own.
void NoteOpenFailure(PortOpenReason reason, int systemError, const std::string &detail = {});

// Called by a backend's Open that succeeds although the driver refused baudRate.
void NoteSpeedRefused();

// Called by the port table when it refuses an open itself (table full, no device for COMn).
void NoteTableOpenFailure(PortOpenReason reason);

// One English line for the operator, naming the device and the way out, for example
//   "COM3 is /dev/ttyUSB0: permission denied (errno 13): join the group 'dialout' that owns it
//    (sudo usermod -aG dialout $USER, then log in again) or give the device a udev rule"
//   "/dev/ttyUSB0 is busy: another program holds it (errno 16)"
//   "/dev/null is not a serial device"
//   "COM7 maps to no serial device of this machine (vexlorctl ports lists them)"
// Empty when the report holds no failure.
std::string PortOpenFailureText(const PortOpenReport &report);

// The system's text for an error number of this platform ("Permission denied").
std::string SystemErrorText(int systemError);

// The name of the group that owns device, for the permission hint; empty when unknown (Windows).
std::string DeviceGroupName(const std::string &device);

// "process PID (NAME)" of another program that has device open, for the busy reason; empty when none is
// visible (always on Windows).
std::string DeviceHolderText(const std::string &device);

// Where device leads when it is a symbolic link (a COMn link of the port folder), else empty.
std::string LinkTargetText(const std::string &device);

} // namespace vexlor

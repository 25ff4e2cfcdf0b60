#include "serial/port_open_report.h"

namespace vexlor {
namespace {

thread_local PortOpenReport t_report;

// "COM3 is /dev/ttyUSB0" for a COM port, the device path otherwise.
std::string DeviceName(const PortOpenReport &r) {
    const std::string target = LinkTargetText(r.device);
    const std::string device = target.empty() ? r.device : r.device + " -> " + target;
    return r.comNumber > 0 ? "COM" + std::to_string(r.comNumber) + " is " + device : device;
}

std::string ErrorNumber(const PortOpenReport &r) {
    return r.systemError
               ? " (" + SystemErrorText(r.systemError) + ", error " + std::to_string(r.systemError) + ")"
               : "";
}

std::string PermissionHint(const PortOpenReport &r) {
    const std::string group = DeviceGroupName(r.device);
    const std::string name = group.empty() ? "dialout" : group;
    return ": join the group '" + name + "' that owns it (sudo usermod -aG " + name +
           " $USER, then log in again) or give the device a udev rule";
}

} // namespace

const PortOpenReport &LastPortOpenReport() {
    return t_report;
}

void BeginPortOpenReport(const std::string &device, int comNumber) {
    t_report = PortOpenReport{};
    t_report.device = device;
    t_report.comNumber = comNumber;
}

void NoteOpenFailure(PortOpenReason reason, int systemError, const std::string &detail) {
    t_report.reason = reason;
    t_report.systemError = systemError;
    t_report.detail = detail;
}

void NoteSpeedRefused() {
    t_report.speedRefused = true;
}

void NoteTableOpenFailure(PortOpenReason reason) {
    t_report.reason = reason;
}

std::string PortOpenFailureText(const PortOpenReport &r) {
    const std::string extra = r.detail.empty() ? "" : " (" + r.detail + ")";
    switch (r.reason) {
    case PortOpenReason::kNone:
        return {};
    case PortOpenReason::kTableFull:
        return "all ten port slots are in use";
    case PortOpenReason::kNoSuchPort:
        return r.comNumber > 0 ? "COM" + std::to_string(r.comNumber) +
                                     " maps to no serial device of this machine (vexlorctl ports lists them)"
                               : "the text names no port";
    case PortOpenReason::kNoSuchDevice:
        return DeviceName(r) + ": no such device" + ErrorNumber(r) + extra;
    case PortOpenReason::kPermissionDenied:
        return DeviceName(r) + ": permission denied" + ErrorNumber(r) + PermissionHint(r);
    case PortOpenReason::kBusy: {
        const std::string holder = DeviceHolderText(r.device);
        return DeviceName(r) + " is busy: " + (holder.empty() ? "another program" : holder) + " holds it" +
               ErrorNumber(r) + extra;
    }
    case PortOpenReason::kNotSerial:
        return DeviceName(r) + " is not a serial device" + extra;
    case PortOpenReason::kNetwork:
        return DeviceName(r) + ": no connection" + ErrorNumber(r) + extra;
    case PortOpenReason::kOther:
        return DeviceName(r) + ": cannot open" + ErrorNumber(r) + extra;
    }
    return {};
}

} // namespace vexlor

/*
 * Turns the report of a failed open into one line for the operator. The reason picks the sentence,
 * and the helpers add the device's name, the system error and the advice. The platform's own
 * functions supply the link target, the error text, the advice and the holder, and an empty answer
 * from them drops that part or gives a general wording.
 */
#include "serial/port_open_report.h"

namespace vexlor {
namespace {

// "COM3 (/dev/ttyUSB0)" for a COM port, the device path otherwise; the name is the subject of the
// sentence that follows ("COM3 (/dev/ttyUSB0) is busy").
std::string DeviceName(const PortOpenReport &r) {
    // Empty when the device is no link, so an arrow appears only where a link leads elsewhere.
    const std::string target = LinkTargetText(r.device);
    const std::string device = target.empty() ? r.device : r.device + " -> " + target;
    return r.comNumber > 0 ? "COM" + std::to_string(r.comNumber) + " (" + device + ")" : device;
}

std::string ErrorNumber(const PortOpenReport &r) {
    // Zero means no system error; 13 on POSIX gives " (Permission denied, error 13)".
    return r.systemError
               ? " (" + SystemErrorText(r.systemError) + ", error " + std::to_string(r.systemError) + ")"
               : "";
}

// ": " and the advice, or nothing where the platform has none.
std::string PermissionAdviceAfter(const std::string &device) {
    const std::string advice = PermissionAdvice(device);
    return advice.empty() ? "" : ": " + advice;
}

} // namespace

std::string PortOpenFailureText(const PortOpenReport &r) {
    const std::string extra = r.detail.empty() ? "" : " (" + r.detail + ")";
    switch (r.reason) {
    case PortOpenReason::kNone:
        return {};
    case PortOpenReason::kTableFull:
        return "all ten port slots are in use";
    case PortOpenReason::kNoSuchPort:
        // A COM number below 1, such as COM0, takes the second wording, because 0 also stands for
        // an open that was not by number.
        return r.comNumber > 0 ? "COM" + std::to_string(r.comNumber) +
                                     " maps to no serial device of this machine (vexlorctl ports lists them)"
                               : "the text names no port" + extra;
    case PortOpenReason::kNoSuchDevice:
        return DeviceName(r) + ": no such device" + ErrorNumber(r) + extra;
    case PortOpenReason::kPermissionDenied:
        return DeviceName(r) + ": permission denied" + ErrorNumber(r) + PermissionAdviceAfter(r.device);
    case PortOpenReason::kBusy: {
        // Asked for when the text is made, so a holder that has let go since the failed open is
        // not named.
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
    // Reached only by a value outside the enumeration, since each listed reason returns above.
    return {};
}

} // namespace vexlor

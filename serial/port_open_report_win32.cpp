// The Windows parts of the open report: system error texts; COM devices have no per-user rights.
#include "serial/port_open_report.h"

#include <windows.h>

namespace vexlor {

std::string SystemErrorText(int systemError) {
    char text[256] = {};
    const DWORD length = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                          static_cast<DWORD>(systemError), 0, text, sizeof text, nullptr);
    std::string result(text, length);
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r' || result.back() == '.'))
        result.pop_back();
    return result.empty() ? "system error" : result;
}

std::string PermissionAdvice(const std::string &) {
    return {};
}

std::string DeviceHolderText(const std::string &) {
    return {};
}

std::string LinkTargetText(const std::string &) {
    return {};
}

} // namespace vexlor

// COMn on Windows is the system's own device COMn, reached through the device namespace so that
// ports numbered 10 and above work too. There is no port folder here.
#include "serial/port_directory.h"

#include <windows.h>

#include <array>

namespace vexlor {
namespace {

// The system lists a device named COMn (a name look-up; nothing is opened).
bool DeviceListed(int n) {
    const std::wstring name = L"COM" + std::to_wstring(n);
    std::array<wchar_t, 512> target{};
    return ::QueryDosDeviceW(name.c_str(), target.data(), static_cast<DWORD>(target.size())) != 0 ||
           ::GetLastError() == ERROR_INSUFFICIENT_BUFFER;
}

// A device the name list does not show can still be there (Wine's dosdevices links): an open without
// read or write access finds it without touching the line; one that is in use counts as present too.
bool DeviceAnswersOpen(int n) {
    const std::wstring path = L"\\\\.\\COM" + std::to_wstring(n);
    const HANDLE device = ::CreateFileW(path.c_str(), 0, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (device == INVALID_HANDLE_VALUE)
        return ::GetLastError() == ERROR_ACCESS_DENIED || ::GetLastError() == ERROR_SHARING_VIOLATION;
    ::CloseHandle(device);
    return true;
}

} // namespace

std::string PortLinkFolder() {
    return {};
}

std::string ResolveComPort(int n) {
    if (n < 1)
        return {};
    return "\\\\.\\COM" + std::to_string(n);
}

std::vector<PortListing> ListComPorts(int maxNumber) {
    std::vector<PortListing> table;
    for (int n = 1; n <= maxNumber; ++n)
        table.push_back(
            PortListing{n, ResolveComPort(n), DeviceListed(n) || DeviceAnswersOpen(n), false, true});
    return table;
}

bool IsDevicePathText(std::string_view text) {
    return text.size() >= 2 && text[0] == '\\' && text[1] == '\\';
}

} // namespace vexlor

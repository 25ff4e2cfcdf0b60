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

// Wine does not list its dosdevices links (com8 -> a Unix device) by name; there only, a device that
// the name list does not show is looked for with an open without read or write access. Windows lists
// every COM port by name, so no port of a Windows machine is opened to list it (an open raises DTR
// and RTS on a real port).
bool RunningUnderWine() {
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

bool WineDeviceAnswersOpen(int n) {
    if (!RunningUnderWine())
        return false;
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
            PortListing{n, ResolveComPort(n), DeviceListed(n) || WineDeviceAnswersOpen(n), false, true});
    return table;
}

bool IsDevicePathText(std::string_view text) {
    return text.size() >= 2 && text[0] == '\\' && text[1] == '\\';
}

} // namespace vexlor

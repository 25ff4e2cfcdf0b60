/*
 * Looks up what Windows knows about a serial port by walking the present devices of the ports
 * class until one has the wanted port name in its registry key. The names and the USB ids of that
 * device are then read through the same device set, so the set stays open until the search ends. A
 * failed look-up leaves its field empty.
 */
#include "serial/port_device_info.h"

#include <windows.h>

#include <devguid.h>
#include <setupapi.h>

#include <string>
#include <vector>

namespace vexlor {
namespace {

std::string Narrow(const std::wstring &text) {
    if (text.empty())
        return {};
    // The first call only measures: the length is passed explicitly, so n counts no terminating
    // NUL and fits the string exactly.
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                        nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr,
                          nullptr);
    return out;
}

std::wstring Property(HDEVINFO set, SP_DEVINFO_DATA &device, DWORD property) {
    // The size passed below is one wchar_t short, so the last element stays NUL and the text
    // always ends. A value that does not fit fails the call and gives an empty text.
    std::vector<wchar_t> buffer(512, L'\0');
    if (!::SetupDiGetDeviceRegistryPropertyW(
            set, &device, property, nullptr, reinterpret_cast<BYTE *>(buffer.data()),
            static_cast<DWORD>((buffer.size() - 1) * sizeof(wchar_t)), nullptr))
        return {};
    // Stops at the first NUL, so a multi-string such as the hardware ids gives its first entry
    // only.
    return buffer.data();
}

std::wstring PortNameOf(HDEVINFO set, SP_DEVINFO_DATA &device) {
    // DIREG_DEV opens the device's hardware key, where PortName is kept; failure is
    // INVALID_HANDLE_VALUE, not null.
    HKEY key = ::SetupDiOpenDevRegKey(set, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
    if (key == INVALID_HANDLE_VALUE)
        return {};
    wchar_t name[64] = {};
    DWORD size = sizeof name - sizeof(wchar_t);
    DWORD type = 0;
    const bool ok = ::RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE *>(name),
                                       &size) == ERROR_SUCCESS &&
                    type == REG_SZ;
    ::RegCloseKey(key);
    return ok ? name : L"";
}

// "USB\VID_0403&PID_6001..." -> the four digits after tag, lower case.
std::string HardwareIdPart(const std::wstring &id, const wchar_t *tag) {
    const std::size_t at = id.find(tag);
    // Both tags are four characters long. In "USB\VID_0403&PID_6001" PID_ is at 13, and 13 + 4 + 4
    // equals the size 21, so the id may end right after the digits.
    if (at == std::wstring::npos || at + 4 + 4 > id.size() + 0)
        return {};
    std::string digits = Narrow(id.substr(at + 4, 4));
    for (char &c : digits)
        c = static_cast<char>(c >= 'A' && c <= 'F' ? c - 'A' + 'a' : c);
    return digits;
}

} // namespace

PortDeviceInfo QueryPortDevice(const std::string &devicePath) {
    PortDeviceInfo info;
    // \\.\COM3 or COM3: the port's name.
    const std::size_t at = devicePath.rfind('\\');
    // For \\.\COM3 the last backslash is at 3, which leaves COM3.
    const std::string name = at == std::string::npos ? devicePath : devicePath.substr(at + 1);
    const std::wstring wanted(name.begin(), name.end());
    HDEVINFO set = ::SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
    if (set == INVALID_HANDLE_VALUE)
        return info;
    SP_DEVINFO_DATA device{};
    // SetupAPI rejects the structure unless its size is set before the first call.
    device.cbSize = sizeof device;
    for (DWORD i = 0; ::SetupDiEnumDeviceInfo(set, i, &device); ++i) {
        // The comparison ignores case, so com3 finds COM3.
        if (::lstrcmpiW(PortNameOf(set, device).c_str(), wanted.c_str()) != 0)
            continue;
        info.friendlyName = Narrow(Property(set, device, SPDRP_FRIENDLYNAME));
        info.manufacturer = Narrow(Property(set, device, SPDRP_MFG));
        const std::wstring hardware = Property(set, device, SPDRP_HARDWAREID);
        info.vendorId = HardwareIdPart(hardware, L"VID_");
        info.productId = HardwareIdPart(hardware, L"PID_");
        break;
    }
    ::SetupDiDestroyDeviceInfoList(set);
    return info;
}

} // namespace vexlor

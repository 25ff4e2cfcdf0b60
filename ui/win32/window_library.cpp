#include "ui/window_library.h"

#include "ui/win32/windows_api.h"

#include <shlwapi.h>

namespace vexlor::ui {

std::string WindowLibraryVersion() {
    // The common controls report their version through DllGetVersion (5.x, or 6.x with a manifest).
    HMODULE comctl = GetModuleHandleW(L"comctl32.dll");
    using GetVersionFn = HRESULT(CALLBACK *)(DLLVERSIONINFO *);
    auto get = comctl ? reinterpret_cast<GetVersionFn>(
                            reinterpret_cast<void *>(GetProcAddress(comctl, "DllGetVersion")))
                      : nullptr;
    DLLVERSIONINFO info{};
    info.cbSize = sizeof info;
    if (!get || FAILED(get(&info)))
        return "Win32 common controls";
    return "Win32 common controls " + std::to_string(info.dwMajorVersion) + "." +
           std::to_string(info.dwMinorVersion);
}

} // namespace vexlor::ui

// The message box on Win32: MessageBoxW with one OK button.
#include "ui/message_box.h"

#include "ui/win32/windows_api.h"

namespace vexlor::ui {

void ShowMessageBoxWindow(const std::string &title, const std::string &text) {
    // Owned by the active window of the thread (disabled while the box is open); the box's own loop
    // keeps delivering the timers of every window.
    const std::wstring wideText = win32::Widen(text);
    const std::wstring wideTitle = win32::Widen(title);
    MessageBoxW(GetActiveWindow(), wideText.c_str(), wideTitle.c_str(), MB_OK);
}

} // namespace vexlor::ui

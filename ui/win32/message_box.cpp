#include "ui/message_box.h"

#include "ui/busy_cursor.h"
#include "ui/dialog.h"
#include "ui/win32/dialog_impl.h"
#include "ui/win32/text.h"

namespace vexlor::ui {
namespace {
std::function<void(const std::string &)> g_hook;
std::string g_title = "VexlorTool";
} // namespace

void SetMessageBoxHook(std::function<void(const std::string &)> hook) {
    g_hook = std::move(hook);
}

void SetApplicationTitle(const std::string &title) {
    g_title = title;
}

int MessageBox(const std::string &text) {
    // The box waits for a click: the operator sees the normal cursor over it, not a handler's wait cursor.
    const NormalCursor normal;
    if (g_hook) {
        // Copied first: the hook may replace itself.
        const auto hook = g_hook;
        hook(text);
        return kIdOk;
    }
    // Owned by the active window of the thread (disabled while the box is open); the box's own loop
    // keeps delivering the timers of every window.
    const std::wstring wideText = win32::Widen(text);
    const std::wstring wideTitle = win32::Widen(g_title);
    MessageBoxW(GetActiveWindow(), wideText.c_str(), wideTitle.c_str(), MB_OK);
    return kIdOk;
}

} // namespace vexlor::ui

// Message boxes without the window platform: the hook, the caption and the operator's cursor; the box
// itself is ShowMessageBoxWindow of the platform.
#include "ui/message_box.h"

#include "ui/busy_cursor.h"
#include "ui/dialog.h"
#include "ui/shown_text.h"

#include <utility>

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
    const std::string shown = ShownText(text);
    if (g_hook) {
        // Copied first: the hook may replace itself.
        const auto hook = g_hook;
        hook(shown);
        return kIdOk;
    }
    ShowMessageBoxWindow(g_title, shown);
    return kIdOk;
}

} // namespace vexlor::ui

// Pop-up menus without the window platform: the hook and the shown texts; the menu itself is
// ShowPopupMenuWindow of the platform.
#include "ui/popup_menu.h"

#include "ui/busy_cursor.h"
#include "ui/shown_text.h"

#include <utility>

namespace vexlor::ui {
namespace {
std::function<int(const std::vector<MenuItem> &)> g_hook;
} // namespace

void SetPopupMenuHook(std::function<int(const std::vector<MenuItem> &)> hook) {
    g_hook = std::move(hook);
}

int TrackPopupMenu(Dialog &owner, const std::vector<MenuItem> &items, int screenX, int screenY) {
    std::vector<MenuItem> shown;
    for (const MenuItem &item : items)
        shown.push_back({item.command, ShownText(item.text), item.checked});
    const NormalCursor normal; // the operator chooses with the normal cursor
    if (g_hook) {
        const auto hook = g_hook; // the hook may replace itself
        return hook(shown);
    }
    return ShowPopupMenuWindow(owner, shown, screenX, screenY);
}

} // namespace vexlor::ui

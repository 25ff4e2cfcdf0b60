// The pop-up menu on Win32: TrackPopupMenuEx with its own loop, returning the chosen command.
#include "ui/popup_menu.h"

#include "ui/win32/dialog_impl.h"

namespace vexlor::ui {

int ShowPopupMenuWindow(Dialog &owner, const std::vector<MenuItem> &items, int screenX, int screenY) {
    HWND window = owner.impl().hwnd;
    HMENU menu = window ? CreatePopupMenu() : nullptr;
    if (!menu)
        return 0;
    for (const MenuItem &item : items)
        AppendMenuW(menu, MF_STRING | (item.checked ? MF_CHECKED : MF_UNCHECKED), static_cast<UINT_PTR>(item.command),
                    win32::Widen(item.text).c_str());
    POINT at{screenX, screenY};
    if (screenX == kKeyboardMenuPosition && screenY == kKeyboardMenuPosition) {
        at = POINT{0, 0};
        ClientToScreen(window, &at);
    }
    // The menu sends its messages to the dialog; TPM_RETURNCMD gives the choice back instead of a command.
    const BOOL chosen = TrackPopupMenuEx(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD,
                                         at.x, at.y, window, nullptr);
    DestroyMenu(menu);
    return static_cast<int>(chosen);
}

} // namespace vexlor::ui

#pragma once
// Context menus: a pop-up menu of commands over a dialog, as a right click, the Menu key or Shift+F10
// opens it (Dialog::OnContextMenu). The menu runs a nested event loop (timers keep ticking) and returns
// the chosen command.

#include "ui/dialog.h"

#include <functional>
#include <string>
#include <vector>

namespace vexlor::ui {

struct MenuItem {
    int command;      // non-zero; returned when the item is chosen
    std::string text; // "&" marks the access key ("&&" for a plain "&"); shown through ShownText
    bool checked = false; // a setting that is on: the item shows a check mark
};

// The position Dialog::OnContextMenu receives when the keyboard asked for the menu: the menu then opens
// at the dialog's top-left corner.
constexpr int kKeyboardMenuPosition = -1;

// Shows the menu at the screen position (kKeyboardMenuPosition for both: at the window) and returns the
// chosen item's command, or 0 when the menu was closed without a choice.
int TrackPopupMenu(Dialog &owner, const std::vector<MenuItem> &items, int screenX, int screenY);

// When a hook is set, each menu hands its items (texts as shown) to the hook instead of opening, and
// returns the hook's result. An empty function removes the hook. For tests.
void SetPopupMenuHook(std::function<int(const std::vector<MenuItem> &)> hook);

// The platform's side (ui/qt, ui/win32): the menu itself, once no hook takes it. Shows items (texts as
// shown) at the screen position, or at the dialog for kKeyboardMenuPosition; returns the chosen command
// or 0.
int ShowPopupMenuWindow(Dialog &owner, const std::vector<MenuItem> &items, int screenX, int screenY);

} // namespace vexlor::ui

#pragma once
// The platform's side of ui::TrackPopupMenu (ui/popup_menu.h): the menu itself, once no hook takes it.

#include "ui/popup_menu.h"

namespace vexlor::ui {

// Shows items (texts as shown) at the screen position, or at the dialog for kKeyboardMenuPosition;
// returns the chosen command or 0.
int ShowPopupMenuWindow(Dialog &owner, const std::vector<MenuItem> &items, int screenX, int screenY);

} // namespace vexlor::ui

#pragma once
// For tests: the context menu asked for as the operator asks for it, and the texts a window shows.

#include "ui/dialog.h"

#include <string>

namespace vexlor::ui::test {

enum class MenuRequest {
    RightClick, // a right click at the centre of the control (id 0: the window's background)
    MenuKey,    // the Menu key on the control with the focus
    ShiftF10,   // Shift+F10 on the control with the focus
};
void RequestContextMenu(Dialog &dialog, MenuRequest request, int id = 0);

// The caption or text of a control as the window shows it (through ShownText), and the window's title.
std::string ShownItemText(Dialog &dialog, int id);

} // namespace vexlor::ui::test

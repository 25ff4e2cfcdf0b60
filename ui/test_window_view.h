#pragma once
// For tests: what a window shows (texts, paints, frames, its owner) and the operator's ways to the
// context menu and to the rest of a control's rectangle.

#include "ui/dialog.h"

#include <memory>
#include <string>
#include <vector>

namespace vexlor::ui::test {

enum class MenuRequest {
    RightClick, // a right click at the centre of the control (id 0: the window's background)
    MenuKey,    // the Menu key on the control with the focus
    ShiftF10,   // Shift+F10 on the control with the focus
};
void RequestContextMenu(Dialog &dialog, MenuRequest request, int id = 0);

// The caption or text of a control as the window shows it (through ShownText), and the window's title.
std::string ShownItemText(Dialog &dialog, int id);

// A left click (press and release) at a point of the control, in pixels from its top-left corner.
void ClickAt(Dialog &dialog, int id, int x, int y);

// Counts the paints of one control from its construction on.
class PaintCounter {
  public:
    PaintCounter(Dialog &dialog, int id);
    ~PaintCounter();
    PaintCounter(const PaintCounter &) = delete;
    PaintCounter &operator=(const PaintCounter &) = delete;
    int Count() const;

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

// Whether the window of child is owned by the window of owner (the window manager keeps it above its
// owner and gives it no task-bar entry of its own).
bool IsOwnedBy(Dialog &child, Dialog &owner);
// Whether a modal window open at the moment keeps the operator's input from the dialog's window (the
// dialog's own modal run does not).
bool IsBlockedByModal(Dialog &dialog);

// Each group box of the template, in template order: its caption, the pixel row of its frame's top
// line from the control's top edge, and the height of its font.
struct GroupFrame {
    std::string caption;
    int lineY;
    int fontHeight;
};
std::vector<GroupFrame> GroupBoxFrames(Dialog &dialog);

} // namespace vexlor::ui::test

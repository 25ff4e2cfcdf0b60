#pragma once
// The wait cursor while a handler holds the window thread (a blocking read, a save with its pauses).
// Scopes nest on the one window thread; each restores what was shown before it on every way out.

namespace vexlor::ui {

// Shows the wait cursor over the application's windows while it lives.
class BusyCursor {
  public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

  private:
    bool pushed_ = false;
};

// Shows the normal cursor while it lives, inside a BusyCursor: a message box that waits for the
// operator's click opens one (ui/message_box.h). Changes nothing while no wait cursor is up.
class NormalCursor {
  public:
    NormalCursor();
    ~NormalCursor();
    NormalCursor(const NormalCursor &) = delete;
    NormalCursor &operator=(const NormalCursor &) = delete;

  private:
    bool pushed_ = false;
};

// Whether the wait cursor is what the application shows at the moment.
bool IsBusyCursorShown();

} // namespace vexlor::ui

#pragma once
// A dialog window built from a template (ui/dialog_template.h), with its controls addressed by numeric ID.
// Texts are UTF-8 in and out. The interface names no type of the window platform: the implementations
// live in ui/qt/ and ui/win32/, what they share in ui/dialog_common.cpp (ui/dialog_state.h).
//
// Behaviour that derived dialogs rely on:
// - DoModal builds the window, calls OnInitDialog, runs a nested event loop until EndDialog and destroys
//   the window again. Create/DestroyWindow do the same without the loop (a modeless window).
// - Enter presses the focused push button; elsewhere it sends the default push button's command, or the
//   OK command (ID 1) when the dialog has none. Escape and the close box send the cancel command (ID 2).
//   A command without an entry in the message table takes the default: 1 calls OnOK, 2 calls OnCancel.
// - Timers deliver OnTimer(id). A tick that comes while the thread is busy is merged with the next one;
//   ticks are also delivered inside nested loops (message boxes, modal dialogs), even while an earlier
//   OnTimer call of the same timer waits in such a loop.
// - A tool tip asks ToolTipText(control ID) each time the mouse rests on a control.
// - A right click on the window's background (or on a control without a menu of its own), the Menu key
//   and Shift+F10 call OnContextMenu (ui/popup_menu.h shows a menu).
// - Every text on its way to the screen goes through ui::ShownText (ui/shown_text.h); the texts set and
//   read by ID stay the program's own.

#include "ui/dialog_template.h"
#include "ui/icon.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vexlor::ui {

constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

// Check states of check boxes and radio buttons.
constexpr int kUnchecked = 0;
constexpr int kChecked = 1;

// The control notifications a message table can route.
enum class Event { Click, SetFocus };

class Dialog {
  public:
    explicit Dialog(const DialogTemplate &dialogTemplate);
    virtual ~Dialog();
    Dialog(const Dialog &) = delete;
    Dialog &operator=(const Dialog &) = delete;

    // Runs the dialog modally. Returns the value given to EndDialog, or -1 when the window could not be
    // built (it is already open).
    int DoModal();
    // Builds and shows the window without a loop of its own (OnInitDialog runs). False when it exists.
    bool Create();
    // Destroys the window and its timers; the bound members keep their values.
    void DestroyWindow();
    bool IsWindowCreated() const;
    // Ends a modal run with result (a modeless window is only hidden).
    void EndDialog(int result);

    // Overridables.
    virtual bool OnInitDialog(); // shows the bound members in their edit boxes (UpdateData(false))
    virtual void OnOK();         // UpdateData(true), then EndDialog(kIdOk)
    virtual void OnCancel();     // EndDialog(kIdCancel)
    virtual void OnTimer(int timerId);
    // The tip text for a control, or nothing for no tip.
    virtual std::optional<std::string> ToolTipText(int controlId);
    // The operator asked for the window's context menu: at the screen position of a click, or with
    // both kKeyboardMenuPosition (-1) from the keyboard. The default shows none.
    virtual void OnContextMenu(int screenX, int screenY);

    // Shows the window's title and every caption again through ui::ShownText (after the translator
    // changed) and lays the controls out anew, so that the new captions fit. Nothing without a window.
    void RefreshShownTexts();

    // Controls by ID. Operations on an unknown ID, or before the window exists, do nothing and give
    // empty texts, 0 or -1.
    bool HasDlgItem(int id) const;
    std::string GetDlgItemText(int id) const;
    void SetDlgItemText(int id, std::string_view text);
    // Paints the control now, without handling any other event (no timer, no input): for a text that
    // must show while a handler still holds the thread. Nothing for an unknown ID.
    void RedrawDlgItem(int id);
    void EnableDlgItem(int id, bool enable);
    bool IsDlgItemEnabled(int id) const;
    int IsDlgButtonChecked(int id) const;
    void CheckDlgButton(int id, int state);
    void GotoDlgCtrl(int id);     // moves the keyboard focus
    int GetFocusedItemId() const; // ID of the control with the focus, 0 when none of them has it
    std::string GetWindowText() const;

    // Combo boxes. Insert returns the index used (-1 appends), or -1 on failure. SetCurSel with an index
    // outside the list clears the selection and the edit field and returns -1. GetCurSel is -1 while no
    // entry is selected; typing into the edit field selects the first entry that starts with the typed
    // text (ignoring case), or none.
    int ComboInsertString(int id, int index, std::string_view text);
    int ComboSetCurSel(int id, int index);
    int ComboGetCurSel(int id) const;
    int ComboGetCount(int id) const;
    std::string ComboGetLBText(int id, int index) const;

    // Data exchange: binds an edit box to a member, in the order of the calls. UpdateData(true) copies the
    // edit boxes into the members, UpdateData(false) the members into the edit boxes. Returns false
    // when the window does not exist.
    void BindText(int editId, std::string &member);
    bool UpdateData(bool saveAndValidate = true);

    // Message table. Entries are consulted in the order added; the first matching one handles the event.
    void AddMessage(int controlId, Event event, std::function<void()> handler);
    template <class D> struct MessageEntry {
        int controlId;
        Event event;
        void (D::*handler)();
    };
    template <class D, std::size_t N> void SetMessageTable(D *self, const MessageEntry<D> (&entries)[N]) {
        for (const MessageEntry<D> &e : entries)
            AddMessage(e.controlId, e.event, [self, h = e.handler] { (self->*h)(); });
    }

    // Work that holds the thread (a drive procedure between its exchanges, which lets the window take
    // its input with ProcessWaitingEvents, ui/event_loop.h). While the dialog is busy, only the commands
    // of the controls marked live reach its message table; every other command (clicks, Enter, Escape,
    // the close box), its focus notifications, its context menu and its timer ticks are dropped.
    void SetBusy(bool busy);
    bool IsBusy() const;
    void SetLiveWhileBusy(int controlId);

    // A function key (1..24) pressed anywhere in the window sends the command of controlId, as a click
    // would; no control of that ID need exist (the message table's entry is what counts).
    void SetFunctionKey(int number, int controlId);
    // Ctrl and a letter ('A'..'Z', without Shift or Alt) pressed anywhere in the window sends the command
    // of controlId the same way. The letters the edit boxes use themselves (C, V, X, A, Z) are best left.
    void SetControlKey(char letter, int controlId);

    // Timers with numeric IDs; SetTimer on a running ID restarts it with the new period. SetTimer
    // returns false when the window does not exist; KillTimer returns false for a timer not running.
    bool SetTimer(int timerId, int periodMs);
    bool KillTimer(int timerId);
    bool IsTimerRunning(int timerId) const;

    // The window's icon (big and small share one icon on this platform).
    void SetIcon(IconHandle icon, bool big);

    const DialogTemplate &Template() const;

    // The platform's side of the window (opaque to users of the layer).
    struct Impl;
    Impl &impl() const { return *impl_; }

  private:
    bool BuildWindow(); // the window, its controls and OnInitDialog; false when it exists already
    std::unique_ptr<Impl> impl_;
};

} // namespace vexlor::ui

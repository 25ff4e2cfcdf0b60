#pragma once
// The Win32 side of ui::Dialog: the dialog window built by the dialog manager from the in-memory
// template, its controls by template index, the running timers and the tool-tip control (the rest is
// ui/dialog_state.h).

#include "ui/dialog.h"
#include "ui/dialog_state.h"
#include "ui/win32/caption_fit.h"
#include "ui/win32/windows_api.h"

#include <set>
#include <string>
#include <vector>

namespace vexlor::ui {

struct Dialog::Impl : DialogStateFor<HWND> {
    using DialogStateFor::DialogStateFor;

    HWND hwnd = nullptr;
    win32::BaseUnits units{1, 1}; // of the layout: the dialog font's, widened where captions need it
    HWND toolTip = nullptr;
    std::wstring toolTipText;          // the text handed to the tool tip; lives until the next request
    std::vector<std::string> captions; // by template index: the caption last set (buttons, labels, groups)

    std::set<int> timers; // running timer IDs
    bool modal = false;

    // The template row of a control ID, or nullptr for an ID of no control (IDOK of the Enter key).
    const ControlTemplate *TemplateOf(int id) const;
    // The controls in creation order, once the dialog manager has made them.
    void CollectControls();
    // The window has gone: forget its handles and timers.
    void Forget();
};

namespace win32 {

// The dialog procedure of every dialog of the layer (the Impl comes with WM_INITDIALOG).
INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The layer's dialogs that are open without a loop of their own: the event loops of the layer give them
// the dialog manager's keyboard handling (Tab, Enter, Escape).
// The message hook that gives the layer's dialogs their function keys (installed once per thread).
void InstallFunctionKeyHook();
void AddModeless(HWND hwnd);
void RemoveModeless(HWND hwnd);
bool IsModelessDialogMessage(MSG &msg);
// Whether hwnd is the window of one of the layer's dialogs (modal or modeless).
bool IsLayerDialog(HWND hwnd);
void AddLayerDialog(HWND hwnd);
void RemoveLayerDialog(HWND hwnd);

// The tool-tip control of a dialog: one tool per child control, texts asked from the dialog.
HWND CreateToolTips(HWND dialog, const std::vector<HWND> &controls);
// Answers a tool-tip text request (TTN_NEEDTEXTW) from the dialog's ToolTipText.
void AnswerToolTip(Dialog::Impl &impl, NMTTDISPINFOW &request);

// The platform's icon handle of one of the layer's icons (big: SM_CXICON, else SM_CXSMICON).
HICON IconHandleFor(IconHandle icon, bool big);

} // namespace win32
} // namespace vexlor::ui

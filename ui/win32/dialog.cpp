// ui::Dialog on the Win32 dialog manager: window life, modal runs, timers and the icon. The control
// operations are in dialog_controls.cpp, the platform-neutral parts in ui/dialog_common.cpp.
#include "ui/dialog.h"

#include "ui/win32/dialog_impl.h"
#include "ui/win32/dialog_template_buffer.h"

#include <algorithm>
#include <cstdint>

namespace vexlor::ui {
namespace {

HINSTANCE Instance() {
    return GetModuleHandleW(nullptr);
}

// The owner of a new dialog: the active window of this thread when it is one of the layer's dialogs
// (a console over the main window disables the main window while it runs), else none.
HWND OwnerWindow() {
    HWND active = GetActiveWindow();
    return active && win32::IsLayerDialog(active) && IsWindowEnabled(active) ? active : nullptr;
}

} // namespace

DialogState &StateOf(const Dialog &dialog) {
    return dialog.impl();
}

Dialog::Dialog(const DialogTemplate &dialogTemplate) : impl_(std::make_unique<Impl>(*this, dialogTemplate)) {}

Dialog::~Dialog() {
    DestroyWindow();
}

bool Dialog::BuildWindow() {
    // The modeless window: the dialog manager calls OnInitDialog from WM_INITDIALOG.
    Impl &d = *impl_;
    if (d.hwnd)
        return false;
    d.result = 0;
    d.ended = false;
    d.modal = false;
    const std::vector<std::uint32_t> buffer = win32::BuildDialogTemplate(d.tmpl);
    HWND hwnd = CreateDialogIndirectParamW(Instance(), reinterpret_cast<LPCDLGTEMPLATEW>(buffer.data()),
                                           OwnerWindow(), win32::DialogProc, reinterpret_cast<LPARAM>(&d));
    if (!hwnd)
        return false;
    win32::AddModeless(hwnd);
    return true;
}

bool Dialog::Create() {
    if (!BuildWindow())
        return false;
    if (!impl_->ended && impl_->hwnd) {
        ShowWindow(impl_->hwnd, SW_SHOW);
        SetForegroundWindow(impl_->hwnd);
    }
    return true;
}

int Dialog::DoModal() {
    Impl &d = *impl_;
    if (d.hwnd)
        return -1;
    d.result = 0;
    d.ended = false;
    d.modal = true;
    const std::vector<std::uint32_t> buffer = win32::BuildDialogTemplate(d.tmpl);
    // The dialog manager's own loop: it keeps dispatching timers and posted tasks of every window.
    const INT_PTR result =
        DialogBoxIndirectParamW(Instance(), reinterpret_cast<LPCDLGTEMPLATEW>(buffer.data()), OwnerWindow(),
                                win32::DialogProc, reinterpret_cast<LPARAM>(&d));
    d.modal = false;
    return result == -1 && !d.ended ? -1 : d.result;
}

void Dialog::DestroyWindow() {
    Impl &d = *impl_;
    if (!d.hwnd)
        return;
    if (d.modal) {
        // The modal loop destroys its window when it ends.
        d.ended = true;
        ::EndDialog(d.hwnd, d.result);
        return;
    }
    ::DestroyWindow(d.hwnd); // WM_DESTROY kills the timers, WM_NCDESTROY forgets the handles
}

bool Dialog::IsWindowCreated() const {
    return impl_->hwnd != nullptr;
}

void Dialog::EndDialog(int result) {
    Impl &d = *impl_;
    d.result = result;
    d.ended = true;
    if (!d.hwnd)
        return;
    if (d.modal)
        ::EndDialog(d.hwnd, result);
    else
        ShowWindow(d.hwnd, SW_HIDE);
}

void Dialog::SetFunctionKey(int number, int controlId) {
    impl_->functionKeys[number] = controlId;
    win32::InstallFunctionKeyHook();
}

void Dialog::SetControlKey(char letter, int controlId) {
    impl_->controlKeys[letter] = controlId;
    win32::InstallFunctionKeyHook();
}

// ---- Timers, icon -----------------------------------------------------------------------------------

bool Dialog::SetTimer(int timerId, int periodMs) {
    Impl &d = *impl_;
    if (!d.hwnd || timerId == 0)
        return false;
    // The same ID restarts the timer with the new period; the platform merges ticks while the thread
    // is busy and delivers them from every message loop, nested ones included.
    if (::SetTimer(d.hwnd, static_cast<UINT_PTR>(timerId), static_cast<UINT>(std::max(periodMs, 1)),
                   nullptr) == 0)
        return false;
    d.timers.insert(timerId);
    return true;
}

bool Dialog::KillTimer(int timerId) {
    Impl &d = *impl_;
    if (d.timers.erase(timerId) == 0)
        return false;
    if (d.hwnd)
        ::KillTimer(d.hwnd, static_cast<UINT_PTR>(timerId)); // also drops a tick already waiting
    return true;
}

bool Dialog::IsTimerRunning(int timerId) const {
    return impl_->timers.count(timerId) != 0;
}

void Dialog::SetIcon(IconHandle icon, bool big) {
    impl_->icon = icon;
    if (impl_->hwnd && icon)
        SendMessageW(impl_->hwnd, WM_SETICON, big ? ICON_BIG : ICON_SMALL,
                     reinterpret_cast<LPARAM>(win32::IconHandleFor(icon, big)));
}

} // namespace vexlor::ui

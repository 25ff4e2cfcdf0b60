// The dialog procedure: WM_INITDIALOG builds the layer's view of the window and calls OnInitDialog;
// WM_COMMAND (BN_CLICKED, EN_SETFOCUS) goes through the message table, IDOK and IDCANCEL fall back to
// OnOK and OnCancel; WM_TIMER reaches OnTimer; TTN_NEEDTEXTW asks ToolTipText; WM_SETCURSOR keeps the
// wait cursor up while a handler holds the thread.
#include "ui/busy_cursor.h"
#include "ui/win32/dialog_impl.h"
#include "ui/win32/list_view.h"

#include <algorithm>

namespace vexlor::ui {

// ---- Impl -------------------------------------------------------------------------------------------

const ControlTemplate *Dialog::Impl::TemplateOf(int id) const {
    const auto it = byId.find(id);
    return it == byId.end() ? nullptr : &tmpl.controls[it->second];
}

void Dialog::Impl::CollectControls() {
    // The dialog manager creates the controls in template order, each at the bottom of the z-order, so
    // walking the children from the top gives template order.
    controls.clear();
    byId.clear();
    for (HWND child = GetWindow(hwnd, GW_CHILD); child && controls.size() < tmpl.controls.size();
         child = GetWindow(child, GW_HWNDNEXT))
        controls.push_back(child);
    captions.clear();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (tmpl.controls[i].id != -1)
            byId.emplace(tmpl.controls[i].id, i);
        captions.emplace_back(tmpl.controls[i].caption ? tmpl.controls[i].caption : "");
    }
}

void Dialog::Impl::Forget() {
    hwnd = nullptr;
    toolTip = nullptr;
    controls.clear();
    byId.clear();
    captions.clear();
    timers.clear();
}

namespace win32 {
namespace {

std::vector<HWND> g_modeless;
std::vector<HWND> g_dialogs;

// A function key of a dialog, posted to it by the message hook below.
constexpr UINT kFunctionKeyMessage = WM_APP + 0x52;
constexpr UINT kControlKeyMessage = WM_APP + 0x53;
HHOOK g_keyHook = nullptr;

Dialog::Impl *ImplOf(HWND hwnd) {
    return reinterpret_cast<Dialog::Impl *>(GetWindowLongPtrW(hwnd, DWLP_USER));
}

bool IsButtonKind(ControlKind kind) {
    switch (kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
        return true;
    default:
        return false;
    }
}

// WM_COMMAND: a click of a button (or the Enter key's IDOK, the Escape key's and the close box's
// IDCANCEL, which may name no control), or an edit box taking the focus. Labels with the notify style
// report clicks with the same code; they have no entry.
void OnCommand(Dialog::Impl &impl, WPARAM wParam) {
    const int id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    const ControlTemplate *c = impl.TemplateOf(id);
    if (code == BN_CLICKED && (c ? IsButtonKind(c->kind) : (id == IDOK || id == IDCANCEL)))
        impl.Dispatch(id, Event::Click);
    else if (code == EN_SETFOCUS && c && c->kind == ControlKind::EditBox)
        impl.Dispatch(id, Event::SetFocus);
}

// The dialog manager has placed the controls at the font's base units, rounding some edges its own way
// (a pixel off the template's rule for the console's font under Wine); the layer places every control by
// the one rule, with the unit widened where a caption needs it (ui/win32/caption_fit.h).
void LayOut(HWND hwnd, Dialog::Impl &impl) {
    RECT units{0, 0, 4, 8};
    MapDialogRect(hwnd, &units);
    const BaseUnits measured{std::max<int>(units.right, 1), std::max<int>(units.bottom, 1)};
    impl.units = FitCaptions(hwnd, impl.tmpl, measured);
    PlaceControls(hwnd, impl.tmpl, impl.controls, impl.units);
}

// Key presses go to the focused control, past the dialog: every message loop of the thread passes the
// messages it takes through this hook, which turns a function key or a Ctrl key of a layer dialog into
// that dialog's command (and the key press into nothing).
LRESULT CALLBACK FunctionKeyHook(int code, WPARAM wParam, LPARAM lParam) {
    auto *msg = reinterpret_cast<MSG *>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && msg->message == WM_KEYDOWN && GetKeyState(VK_SHIFT) >= 0 &&
        GetKeyState(VK_MENU) >= 0) {
        const bool control = GetKeyState(VK_CONTROL) < 0;
        const bool function = !control && msg->wParam >= VK_F1 && msg->wParam <= VK_F24;
        const bool letter = control && msg->wParam >= 'A' && msg->wParam <= 'Z';
        HWND root = (function || letter) && msg->hwnd ? GetAncestor(msg->hwnd, GA_ROOT) : nullptr;
        Dialog::Impl *impl = root && IsLayerDialog(root) ? ImplOf(root) : nullptr;
        if (impl && function && impl->FunctionKeyCommand(static_cast<int>(msg->wParam - VK_F1) + 1) != 0) {
            PostMessageW(root, kFunctionKeyMessage, static_cast<WPARAM>(msg->wParam - VK_F1 + 1), 0);
            msg->message = WM_NULL;
        } else if (impl && letter && impl->ControlKeyCommand(static_cast<char>(msg->wParam)) != 0) {
            PostMessageW(root, kControlKeyMessage, msg->wParam, 0);
            msg->message = WM_NULL;
        }
    }
    return CallNextHookEx(g_keyHook, code, wParam, lParam);
}

INT_PTR OnInitDialog(HWND hwnd, Dialog::Impl &impl) {
    SetWindowLongPtrW(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(&impl));
    impl.hwnd = hwnd;
    AddLayerDialog(hwnd);
    impl.CollectControls();
    LayOut(hwnd, impl);
    impl.toolTip = CreateToolTips(hwnd, impl.controls);
    // TRUE: the dialog manager gives the focus to the first control with a tab stop.
    return impl.owner.OnInitDialog() ? TRUE : FALSE;
}

void OnDestroy(HWND hwnd, Dialog::Impl &impl) {
    impl.destroying = true;
    for (int id : impl.timers)
        ::KillTimer(hwnd, static_cast<UINT_PTR>(id));
    impl.timers.clear();
    if (impl.toolTip)
        ::DestroyWindow(impl.toolTip);
    impl.toolTip = nullptr;
}

void OnNcDestroy(HWND hwnd, Dialog::Impl &impl) {
    RemoveModeless(hwnd);
    RemoveLayerDialog(hwnd);
    SetWindowLongPtrW(hwnd, DWLP_USER, 0);
    impl.Forget();
    impl.destroying = false;
}

// A message whose result goes in DWLP_MSGRESULT.
INT_PTR Result(HWND hwnd, LRESULT result) {
    SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, result);
    return TRUE;
}

} // namespace

INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG)
        return OnInitDialog(hwnd, *reinterpret_cast<Dialog::Impl *>(lParam));
    Dialog::Impl *impl = ImplOf(hwnd);
    if (!impl)
        return FALSE;
    switch (message) {
    case WM_COMMAND:
        OnCommand(*impl, wParam);
        return TRUE;
    case kFunctionKeyMessage:
        if (const int id = impl->FunctionKeyCommand(static_cast<int>(wParam)))
            impl->Dispatch(id, Event::Click);
        return TRUE;
    case kControlKeyMessage:
        if (const int id = impl->ControlKeyCommand(static_cast<char>(wParam)))
            impl->Dispatch(id, Event::Click);
        return TRUE;
    case WM_TIMER: {
        const int id = static_cast<int>(wParam);
        // A tick of a timer killed since it was queued is dropped, and so is one that comes while the
        // dialog is busy (the next one comes).
        if (!impl->destroying && !impl->busy && impl->timers.count(id) != 0)
            impl->owner.OnTimer(id);
        return TRUE;
    }
    case WM_NOTIFY: {
        auto *header = reinterpret_cast<NMHDR *>(lParam);
        if (header->code == TTN_NEEDTEXTW && header->hwndFrom == impl->toolTip) {
            AnswerToolTip(*impl, *reinterpret_cast<NMTTDISPINFOW *>(lParam));
            return TRUE;
        }
        if (LRESULT result = 0; AnswerListNotify(*header, lParam, result))
            return Result(hwnd, result);
        return FALSE;
    }
    case WM_CONTEXTMENU:
        // A right click on the background or on a control without a menu of its own, the Menu key or
        // Shift+F10 (the position is then -1, -1).
        if (!impl->destroying && !impl->busy)
            impl->owner.OnContextMenu(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return TRUE;
    case WM_SETCURSOR:
        if (IsBusyCursorShown()) {
            SetCursor(LoadCursorW(nullptr, IDC_WAIT));
            return Result(hwnd, TRUE);
        }
        return FALSE;
    case WM_QUERYDRAGICON:
        // The minimised window, dragged, shows the window's icon.
        return reinterpret_cast<INT_PTR>(impl->icon ? IconHandleFor(impl->icon, true) : nullptr);
    case WM_DESTROY:
        OnDestroy(hwnd, *impl);
        return FALSE;
    case WM_NCDESTROY:
        OnNcDestroy(hwnd, *impl);
        return FALSE;
    default:
        return FALSE;
    }
}

void InstallFunctionKeyHook() {
    if (!g_keyHook)
        g_keyHook = SetWindowsHookExW(WH_GETMESSAGE, FunctionKeyHook, nullptr, GetCurrentThreadId());
}

void AddModeless(HWND hwnd) {
    g_modeless.push_back(hwnd);
}

void RemoveModeless(HWND hwnd) {
    g_modeless.erase(std::remove(g_modeless.begin(), g_modeless.end(), hwnd), g_modeless.end());
}

bool IsModelessDialogMessage(MSG &msg) {
    // A copy: a handler run by the message may open or close dialogs.
    const std::vector<HWND> dialogs = g_modeless;
    for (HWND dialog : dialogs)
        if (IsWindow(dialog) && IsWindowVisible(dialog) && IsDialogMessageW(dialog, &msg))
            return true;
    return false;
}

bool IsLayerDialog(HWND hwnd) {
    return std::find(g_dialogs.begin(), g_dialogs.end(), hwnd) != g_dialogs.end();
}

void AddLayerDialog(HWND hwnd) {
    g_dialogs.push_back(hwnd);
}

void RemoveLayerDialog(HWND hwnd) {
    g_dialogs.erase(std::remove(g_dialogs.begin(), g_dialogs.end(), hwnd), g_dialogs.end());
}

} // namespace win32
} // namespace vexlor::ui

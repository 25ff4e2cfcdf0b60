// Controls of a ui::Dialog by ID: texts, enable and check states, the focus and the combo boxes, through
// the platform's own control messages.
#include "ui/dialog.h"

#include "ui/shown_text.h"
#include "ui/win32/dialog_impl.h"

#include <algorithm>

namespace vexlor::ui {
namespace {

using win32::Narrow;
using win32::Widen;

std::string WindowText(HWND hwnd) {
    const int length = GetWindowTextLengthW(hwnd);
    if (length <= 0)
        return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int n = GetWindowTextW(hwnd, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(n, 0)));
    return Narrow(text);
}

bool IsCheckable(const ControlTemplate *c) {
    return c && (c->kind == ControlKind::CheckBox || c->kind == ControlKind::RadioButton);
}

bool HasCaption(const ControlTemplate *c) {
    return c && c->kind != ControlKind::EditBox && c->kind != ControlKind::ComboBox;
}

} // namespace

bool Dialog::HasDlgItem(int id) const {
    return impl_->Control(id) != nullptr;
}

std::string Dialog::GetDlgItemText(int id) const {
    // Edit boxes and the edit field of a combo box as typed; captions of buttons and labels as set (the
    // window shows them through ShownText).
    HWND control = impl_->Control(id);
    if (!control)
        return {};
    if (HasCaption(impl_->TemplateOf(id)))
        return impl_->captions[*impl_->IndexOf(id)];
    return WindowText(control);
}

void Dialog::SetDlgItemText(int id, std::string_view text) {
    HWND control = impl_->Control(id);
    if (!control)
        return;
    if (HasCaption(impl_->TemplateOf(id))) {
        impl_->captions[*impl_->IndexOf(id)] = std::string(text);
        SetWindowTextW(control, Widen(ShownText(text)).c_str());
        return;
    }
    const std::wstring wide = Widen(text);
    if (impl_->TemplateOf(id)->kind == ControlKind::ComboBox) {
        // The edit field takes the text; an entry with exactly this text becomes the selection.
        const LRESULT match = SendMessageW(control, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(wide.c_str()));
        SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(match), 0);
    }
    SetWindowTextW(control, wide.c_str());
}

void Dialog::RedrawDlgItem(int id) {
    // WM_PAINT goes to the control's window procedure directly, not through the queue: no timer or
    // input is handled meanwhile.
    if (HWND control = impl_->Control(id))
        RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void Dialog::RefreshShownTexts() {
    Impl &d = *impl_;
    if (!d.hwnd)
        return;
    SetWindowTextW(d.hwnd, Widen(ShownText(d.tmpl.caption ? d.tmpl.caption : "")).c_str());
    for (std::size_t i = 0; i < d.controls.size(); ++i)
        if (HasCaption(&d.tmpl.controls[i]))
            SetWindowTextW(d.controls[i], Widen(ShownText(d.captions[i])).c_str());
    // The captions of the other language may need another unit: the same layout rule as at the start.
    RECT units{0, 0, 4, 8};
    MapDialogRect(d.hwnd, &units);
    const win32::BaseUnits measured{std::max<int>(units.right, 1), std::max<int>(units.bottom, 1)};
    d.units = win32::FitCaptions(d.hwnd, d.tmpl, measured);
    win32::PlaceControls(d.hwnd, d.tmpl, d.controls, d.units);
    InvalidateRect(d.hwnd, nullptr, TRUE);
}

void Dialog::EnableDlgItem(int id, bool enable) {
    if (HWND control = impl_->Control(id))
        EnableWindow(control, enable ? TRUE : FALSE);
}

bool Dialog::IsDlgItemEnabled(int id) const {
    HWND control = impl_->Control(id);
    return control && IsWindowEnabled(control);
}

int Dialog::IsDlgButtonChecked(int id) const {
    if (!impl_->Control(id) || !IsCheckable(impl_->TemplateOf(id)))
        return kUnchecked;
    return ::IsDlgButtonChecked(impl_->hwnd, id) == BST_CHECKED ? kChecked : kUnchecked;
}

void Dialog::CheckDlgButton(int id, int state) {
    // Only this button changes; a click is what unchecks the other radio buttons of a group.
    if (impl_->Control(id) && IsCheckable(impl_->TemplateOf(id)))
        ::CheckDlgButton(impl_->hwnd, id, state != kUnchecked ? BST_CHECKED : BST_UNCHECKED);
}

void Dialog::GotoDlgCtrl(int id) {
    // As the dialog manager moves the focus: a push button that takes it becomes the default one.
    if (HWND control = impl_->Control(id))
        SendMessageW(impl_->hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
}

int Dialog::GetFocusedItemId() const {
    HWND focused = GetFocus();
    // The edit field of a combo box is a child of the combo box.
    while (focused && GetParent(focused) != impl_->hwnd)
        focused = GetParent(focused);
    if (!focused || !impl_->hwnd)
        return 0;
    for (std::size_t i = 0; i < impl_->controls.size(); ++i)
        if (impl_->controls[i] == focused)
            return impl_->tmpl.controls[i].id;
    return 0;
}

std::string Dialog::GetWindowText() const {
    return impl_->hwnd ? WindowText(impl_->hwnd) : std::string();
}

// ---- Combo boxes ------------------------------------------------------------------------------------

namespace {
HWND ComboOf(const Dialog::Impl &d, int id) {
    const ControlTemplate *c = d.TemplateOf(id);
    return c && c->kind == ControlKind::ComboBox ? d.Control(id) : nullptr;
}
} // namespace

int Dialog::ComboInsertString(int id, int index, std::string_view text) {
    HWND combo = ComboOf(*impl_, id);
    if (!combo || index < -1)
        return -1;
    // Insertion at a position never sorts, also in a list with the sort style; -1 appends.
    const std::wstring wide = Widen(text);
    const LRESULT at = SendMessageW(combo, CB_INSERTSTRING, static_cast<WPARAM>(index),
                                    reinterpret_cast<LPARAM>(wide.c_str()));
    return at < 0 ? -1 : static_cast<int>(at);
}

int Dialog::ComboSetCurSel(int id, int index) {
    HWND combo = ComboOf(*impl_, id);
    if (!combo)
        return -1;
    // An index outside the list clears the selection and the edit field (CB_ERR).
    const LRESULT r = SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    return r < 0 ? -1 : static_cast<int>(r);
}

int Dialog::ComboGetCurSel(int id) const {
    HWND combo = ComboOf(*impl_, id);
    const LRESULT r = combo ? SendMessageW(combo, CB_GETCURSEL, 0, 0) : CB_ERR;
    return r < 0 ? -1 : static_cast<int>(r);
}

int Dialog::ComboGetCount(int id) const {
    HWND combo = ComboOf(*impl_, id);
    const LRESULT r = combo ? SendMessageW(combo, CB_GETCOUNT, 0, 0) : 0;
    return r < 0 ? 0 : static_cast<int>(r);
}

std::string Dialog::ComboGetLBText(int id, int index) const {
    HWND combo = ComboOf(*impl_, id);
    if (!combo || index < 0)
        return {};
    const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0)
        return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const LRESULT n =
        SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
    return Narrow(text);
}

} // namespace vexlor::ui

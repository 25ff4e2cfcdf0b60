/*
 * Acts on a dialog's native windows for tests and reads back what they show: menu requests,
 * clicks, paint counts, ownership and group box frames. Input functions send messages directly and
 * then drain the thread's queue, so posted follow-ups have run on return. They must be called on
 * the thread that owns the dialog, since focus, key state and queue belong to a thread.
 */
#include "ui/test_window_view.h"

#include "ui/win32/dialog_impl.h"

#include <algorithm>

namespace vexlor::ui::test {
namespace {

// Delivers what the messages above have posted (the Menu key's request comes posted).
void RunPosted() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

} // namespace

// id matters only for a right click, where 0 means the dialog window itself; the keyboard requests
// go to the focused window, or to the dialog if there is none.
void RequestContextMenu(Dialog &dialog, MenuRequest request, int id) {
    Dialog::Impl &impl = dialog.impl();
    if (!impl.hwnd)
        return;
    if (request == MenuRequest::RightClick) {
        HWND target = id == 0 ? impl.hwnd : impl.Control(id);
        if (!target)
            return;
        RECT r{};
        GetClientRect(target, &r);
        // A control is clicked at its centre, so one of 200 by 20 pixels gets (100, 10).
        const POINT at = id == 0 ? POINT{1, 1} : POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        // The window procedure's default handling of the button's release asks for the context menu.
        SendMessageW(target, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
        SendMessageW(target, WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        RunPosted();
        return;
    }
    HWND focused = GetFocus();
    if (!focused)
        focused = impl.hwnd;
    if (request == MenuRequest::MenuKey) {
        // The key through the platform's input, as the keyboard delivers it to the focused window.
        SetForegroundWindow(impl.hwnd);
        INPUT keys[2]{};
        keys[0].type = keys[1].type = INPUT_KEYBOARD;
        keys[0].ki.wVk = keys[1].ki.wVk = VK_APPS;
        keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(2, keys, sizeof(INPUT));
        // SendInput returns before the key messages reach the queue, so the queue is pumped for
        // 300 ms instead of once.
        const ULONGLONG until = GetTickCount64() + 300;
        while (GetTickCount64() < until) {
            RunPosted();
            Sleep(10);
        }
    } else {
        // Shift held, as the keyboard state says while the key goes down.
        BYTE keys[256];
        GetKeyboardState(keys);
        const BYTE shift = keys[VK_SHIFT];
        keys[VK_SHIFT] = 0x80;
        SetKeyboardState(keys);
        // Only the key going down: the menu, open by then, takes the key's release (which would start
        // the window's menu mode if it reached the window).
        SendMessageW(focused, WM_SYSKEYDOWN, VK_F10, 1);
        // Puts the Shift state back, or later key handling on this thread would still see it held.
        keys[VK_SHIFT] = shift;
        SetKeyboardState(keys);
    }
    RunPosted();
}

std::string ShownItemText(Dialog &dialog, int id) {
    HWND control = dialog.impl().Control(id);
    if (!control)
        return {};
    const int length = GetWindowTextLengthW(control);
    // The extra unit holds the null that GetWindowTextW writes: a text of 5 units needs 6, and is
    // then cut to the number really copied.
    std::wstring text(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
    const int n = GetWindowTextW(control, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(n, 0)));
    return win32::Narrow(text);
}

// x and y are client coordinates of the control, not of the dialog.
void ClickAt(Dialog &dialog, int id, int x, int y) {
    HWND control = dialog.impl().Control(id);
    if (!control)
        return;
    SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    RunPosted();
}

namespace {
// Counts WM_PAINT through the address passed as reference data and hands every message on, so the
// control behaves as before.
LRESULT CALLBACK CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                              DWORD_PTR data) {
    if (message == WM_PAINT)
        ++*reinterpret_cast<int *>(data);
    return DefSubclassProc(hwnd, message, wParam, lParam);
}
} // namespace

// Held by pointer, so the address of count given to the subclass stays valid until the destructor
// removes it.
struct PaintCounter::Impl {
    HWND control = nullptr;
    int count = 0;
};

PaintCounter::PaintCounter(Dialog &dialog, int id) : impl_(std::make_unique<Impl>()) {
    impl_->control = dialog.impl().Control(id);
    if (impl_->control)
        SetWindowSubclass(impl_->control, CountingProc, 1, reinterpret_cast<DWORD_PTR>(&impl_->count));
}

PaintCounter::~PaintCounter() {
    // The control may have been destroyed before the counter.
    if (impl_->control && IsWindow(impl_->control))
        RemoveWindowSubclass(impl_->control, CountingProc, 1);
}

int PaintCounter::Count() const {
    return impl_->count;
}

bool IsOwnedBy(Dialog &child, Dialog &owner) {
    HWND c = child.impl().hwnd;
    HWND o = owner.impl().hwnd;
    return c && o && GetWindow(c, GW_OWNER) == o;
}

// Judges by the disabled state, which a modal window sets on its owner; a dialog disabled for
// another reason reads the same.
bool IsBlockedByModal(Dialog &dialog) {
    HWND hwnd = dialog.impl().hwnd;
    return hwnd && !IsWindowEnabled(hwnd);
}

// Finds each group box's top line by its pixels, scanning down a column 4 pixels in from the right
// edge, where a short caption does not reach. If rows 0 to 7 match the top pixel and row 8
// differs, lineY is 8; it stays -1 if nothing differs.
std::vector<GroupFrame> GroupBoxFrames(Dialog &dialog) {
    Dialog::Impl &impl = dialog.impl();
    std::vector<GroupFrame> frames;
    for (std::size_t i = 0; i < impl.controls.size() && i < impl.tmpl.controls.size(); ++i) {
        if (impl.tmpl.controls[i].kind != ControlKind::GroupBox)
            continue;
        HWND control = impl.controls[i];
        // Carries out any pending paint first, so the pixels read below are current.
        UpdateWindow(control);
        RECT r{};
        GetClientRect(control, &r);
        HDC dc = GetDC(control);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        // The device context must not be released with the control's font still selected.
        SelectObject(dc, old);
        const int x = r.right - 4;
        const COLORREF background = GetPixel(dc, x, 0);
        int lineY = -1;
        for (int y = 0; y < r.bottom && lineY < 0; ++y)
            if (GetPixel(dc, x, y) != background)
                lineY = y;
        ReleaseDC(control, dc);
        frames.push_back({impl.captions[i], lineY, static_cast<int>(metrics.tmHeight)});
    }
    return frames;
}

} // namespace vexlor::ui::test

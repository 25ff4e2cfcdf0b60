#include "ui/test_context_menu.h"

#include "ui/win32/dialog_impl.h"
#include "ui/win32/text.h"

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
        SendMessageW(focused, WM_KEYDOWN, VK_APPS, 1);
        SendMessageW(focused, WM_KEYUP, VK_APPS, 1u | (1u << 30) | (1u << 31));
    } else {
        // Shift held, as the keyboard state says while the key goes down.
        BYTE keys[256];
        GetKeyboardState(keys);
        const BYTE shift = keys[VK_SHIFT];
        keys[VK_SHIFT] = 0x80;
        SetKeyboardState(keys);
        SendMessageW(focused, WM_SYSKEYDOWN, VK_F10, 1);
        SendMessageW(focused, WM_SYSKEYUP, VK_F10, 1u | (1u << 30) | (1u << 31));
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
    std::wstring text(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
    const int n = GetWindowTextW(control, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(n, 0)));
    return win32::Narrow(text);
}

} // namespace vexlor::ui::test

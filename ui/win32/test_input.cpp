// Operator input on the native controls, for tests: button clicks as BM_CLICK, typing as WM_CHAR to the
// edit control, a paste as WM_PASTE, keys through the dialog manager (IsDialogMessageW), the close box as
// SC_CLOSE.
#include "ui/test_input.h"

#include "ui/event_loop.h"

#include "ui/win32/dialog_impl.h"
#include "ui/win32/list_view.h"

#include <algorithm>
#include <cwchar>
#include <iterator>

namespace vexlor::ui::test {
namespace {

using win32::Narrow;
using win32::Widen;

HWND Control(Dialog &dialog, int id) {
    return dialog.impl().Control(id);
}

const ControlTemplate *TemplateOf(Dialog &dialog, int id) {
    return dialog.impl().TemplateOf(id);
}

void Activate(Dialog &dialog) {
    HWND hwnd = dialog.impl().hwnd;
    if (!hwnd)
        return;
    if (!IsWindowVisible(hwnd))
        ShowWindow(hwnd, SW_SHOW);
    SetForegroundWindow(hwnd);
    SetActiveWindow(hwnd);
}

// Where typed characters go: the edit field of a combo box, else the control.
HWND KeyTarget(Dialog &dialog, int id) {
    HWND control = Control(dialog, id);
    const ControlTemplate *c = TemplateOf(dialog, id);
    if (control && c && c->kind == ControlKind::ComboBox)
        return FindWindowExW(control, nullptr, L"Edit", nullptr);
    return control;
}

std::wstring WindowText(HWND hwnd) {
    const int length = GetWindowTextLengthW(hwnd);
    std::wstring text(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(std::max(GetWindowTextW(hwnd, text.data(), length + 1), 0)));
    return text;
}

// Sends a key down and up as the message loop would: through the dialog manager of the key's window.
void SendKey(HWND dialog, HWND target, UINT vk) {
    const UINT scan = MapVirtualKeyW(vk, MAPVK_VK_TO_VSC);
    const LPARAM down = 1 | (static_cast<LPARAM>(scan) << 16);
    const LPARAM up = down | (1LL << 30) | (1LL << 31);
    for (const auto &[message, lParam] : {std::pair<UINT, LPARAM>{WM_KEYDOWN, down}, {WM_KEYUP, up}}) {
        MSG msg{};
        msg.hwnd = target;
        msg.message = message;
        msg.wParam = vk;
        msg.lParam = lParam;
        msg.time = GetTickCount();
        if (!IsWindow(dialog) || !IsDialogMessageW(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

RECT ClientRectOf(Dialog &dialog, HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(HWND_DESKTOP, dialog.impl().hwnd, reinterpret_cast<POINT *>(&r), 2);
    return r;
}

HFONT FontOf(HWND hwnd) {
    return reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
}

} // namespace

void Click(Dialog &dialog, int id) {
    HWND control = Control(dialog, id);
    if (!control || !IsWindowEnabled(control))
        return;
    Activate(dialog);
    SendMessageW(control, BM_CLICK, 0, 0);
}

void Type(Dialog &dialog, int id, const std::string &text) {
    HWND edit = KeyTarget(dialog, id);
    if (!edit)
        return;
    Focus(dialog, id);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SendMessageW(edit, WM_CLEAR, 0, 0);
    // One character message per UTF-16 unit, as typing delivers them.
    for (wchar_t unit : Widen(text))
        SendMessageW(edit, WM_CHAR, static_cast<WPARAM>(unit), 1);
}

void Paste(Dialog &dialog, int id, const std::string &text, PasteBy) {
    HWND edit = KeyTarget(dialog, id);
    if (!edit)
        return;
    win32::CopyToClipboard(dialog.impl().hwnd, Widen(text));
    Focus(dialog, id);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SendMessageW(edit, WM_PASTE, 0, 0); // what the edit does on Ctrl+V and for its menu's Paste
}

void Choose(Dialog &dialog, int id, int index) {
    HWND combo = Control(dialog, id);
    const ControlTemplate *c = TemplateOf(dialog, id);
    if (!combo || !c || c->kind != ControlKind::ComboBox || index < 0 ||
        index >= SendMessageW(combo, CB_GETCOUNT, 0, 0))
        return;
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // What the list reports to the dialog when an entry is picked.
    HWND dialogWindow = dialog.impl().hwnd;
    SendMessageW(dialogWindow, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    SendMessageW(dialogWindow, WM_COMMAND, MAKEWPARAM(id, CBN_SELENDOK), reinterpret_cast<LPARAM>(combo));
}

void Focus(Dialog &dialog, int id) {
    Activate(dialog);
    if (HWND control = Control(dialog, id))
        SendMessageW(dialog.impl().hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
}

namespace {

// Where a key pressed on control id (0: the window) goes: the focus after the control took it when
// it lies in the window, else the window itself; null without a window.
HWND PressTarget(Dialog &dialog, int id) {
    if (id != 0)
        Focus(dialog, id);
    else
        Activate(dialog);
    HWND dialogWindow = dialog.impl().hwnd;
    if (!dialogWindow)
        return nullptr;
    HWND target = GetFocus();
    if (!target || (target != dialogWindow && !IsChild(dialogWindow, target)))
        target = dialogWindow;
    return target;
}

} // namespace

void Press(Dialog &dialog, Key key, int id) {
    HWND target = PressTarget(dialog, id);
    if (!target)
        return;
    if (key == Key::F12) {
        // A function key takes the message loop's way (the layer's message hook sees it there).
        const UINT scan = MapVirtualKeyW(VK_F12, MAPVK_VK_TO_VSC);
        const LPARAM down = 1 | (static_cast<LPARAM>(scan) << 16);
        PostMessageW(target, WM_KEYDOWN, VK_F12, down);
        PostMessageW(target, WM_KEYUP, VK_F12, down | (1LL << 30) | (1LL << 31));
        ProcessWaitingEvents();
        return;
    }
    const UINT vk = key == Key::Enter ? VK_RETURN : key == Key::Escape ? VK_ESCAPE : VK_TAB;
    SendKey(dialog.impl().hwnd, target, vk);
}

void PressControlKey(Dialog &dialog, char letter, int id) {
    HWND target = PressTarget(dialog, id);
    if (!target)
        return;
    // The key takes the message loop's way (the layer's message hook sees it there) with Ctrl held in
    // the thread's key state, as the keyboard leaves it.
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    const BYTE control = keys[VK_CONTROL];
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    const UINT vk = static_cast<UINT>(letter);
    const UINT scan = MapVirtualKeyW(vk, MAPVK_VK_TO_VSC);
    const LPARAM down = 1 | (static_cast<LPARAM>(scan) << 16);
    PostMessageW(target, WM_KEYDOWN, vk, down);
    PostMessageW(target, WM_KEYUP, vk, down | (1LL << 30) | (1LL << 31));
    MSG msg{};
    // Only the two key messages are taken here: the command they post is handled by the loop afterwards.
    while (PeekMessageW(&msg, target, WM_KEYDOWN, WM_KEYUP, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    keys[VK_CONTROL] = control;
    SetKeyboardState(keys);
    ProcessWaitingEvents();
}

namespace {

struct FileDialogAnswer {
    std::wstring typed;
    ULONGLONG deadline = 0;
    UINT_PTR timer = 0;
};
FileDialogAnswer g_answer;

// A shown window of the thread that is a platform dialog (class #32770) and none of the layer's.
BOOL CALLBACK FindPlatformDialog(HWND hwnd, LPARAM found) {
    wchar_t name[16] = {};
    GetClassNameW(hwnd, name, 16);
    if (IsWindowVisible(hwnd) && std::wstring(name) == L"#32770" && !win32::IsLayerDialog(hwnd)) {
        *reinterpret_cast<HWND *>(found) = hwnd;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK AnswerFileDialog(HWND, UINT, UINT_PTR, DWORD) {
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindPlatformDialog, reinterpret_cast<LPARAM>(&dialog));
    HWND focus = GetFocus();
    if (!dialog || !focus || (focus != dialog && !IsChild(dialog, focus))) {
        if (GetTickCount64() > g_answer.deadline) {
            KillTimer(nullptr, g_answer.timer);
            g_answer.timer = 0;
        }
        return;
    }
    KillTimer(nullptr, g_answer.timer);
    g_answer.timer = 0;
    for (const wchar_t c : g_answer.typed)
        SendMessageW(focus, WM_CHAR, c, 1);
    // Return through the dialog's own loop, as the keyboard delivers it.
    const UINT scan = MapVirtualKeyW(VK_RETURN, MAPVK_VK_TO_VSC);
    const LPARAM down = 1 | (static_cast<LPARAM>(scan) << 16);
    PostMessageW(focus, WM_KEYDOWN, VK_RETURN, down);
    PostMessageW(focus, WM_KEYUP, VK_RETURN, down | (1LL << 30) | (1LL << 31));
}

} // namespace

void TypeIntoNextFileDialog(const std::string &typed, int timeoutMs) {
    if (g_answer.timer)
        KillTimer(nullptr, g_answer.timer);
    g_answer.typed = Widen(typed);
    g_answer.deadline = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
    g_answer.timer = SetTimer(nullptr, 0, 50, AnswerFileDialog);
}

void CloseBox(Dialog &dialog) {
    if (HWND hwnd = dialog.impl().hwnd)
        SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

std::optional<std::string> HoverToolTip(Dialog &dialog, int id) {
    Dialog::Impl &impl = dialog.impl();
    HWND control = Control(dialog, id);
    if (!control || !impl.hwnd || !impl.toolTip)
        return std::nullopt;
    Activate(dialog);
    // The window under the mouse at the control's centre: labels without the notify style and group
    // boxes let the mouse through to what lies beneath, as the hit test of the platform says.
    RECT r{};
    GetWindowRect(control, &r);
    POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    HWND receiver = WindowFromPoint(centre);
    while (receiver && GetParent(receiver) != impl.hwnd)
        receiver = GetParent(receiver);
    if (!receiver)
        return std::nullopt;
    // The request the tool-tip control sends for a tool of that window.
    NMTTDISPINFOW request{};
    request.hdr.hwndFrom = impl.toolTip;
    request.hdr.idFrom = reinterpret_cast<UINT_PTR>(receiver);
    request.hdr.code = TTN_NEEDTEXTW;
    request.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    SendMessageW(impl.hwnd, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&request));
    if (!request.lpszText || !*request.lpszText)
        return std::nullopt;
    return Narrow(request.lpszText);
}

std::optional<std::string> AnswerMessageBox() {
    // The box is a dialog of the thread that is none of the layer's own.
    struct Search {
        HWND box = nullptr;
    } search;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM lParam) -> BOOL {
            wchar_t className[16] = {};
            GetClassNameW(hwnd, className, 16);
            if (std::wstring_view(className) == L"#32770" && IsWindowVisible(hwnd) &&
                !win32::IsLayerDialog(hwnd)) {
                reinterpret_cast<Search *>(lParam)->box = hwnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (!search.box)
        return std::nullopt;
    // The text of a message box is its static control 0xFFFF.
    HWND textControl = GetDlgItem(search.box, 0xFFFF);
    const std::string text = textControl ? Narrow(WindowText(textControl)) : std::string();
    if (HWND ok = GetDlgItem(search.box, IDOK))
        SendMessageW(ok, BM_CLICK, 0, 0);
    else
        SendMessageW(search.box, WM_COMMAND, IDOK, 0);
    return text;
}

PixelRect Geometry(Dialog &dialog, int id) {
    HWND control = Control(dialog, id);
    if (!control)
        return {0, 0, 0, 0};
    const RECT r = ClientRectOf(dialog, control);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

PixelRect BaseUnits(Dialog &dialog) {
    const win32::BaseUnits &u = dialog.impl().units;
    return {0, 0, u.width, u.height};
}

std::string FontFamily(Dialog &dialog) {
    HWND hwnd = dialog.impl().hwnd;
    if (!hwnd)
        return {};
    // The face the font mapper chose for the dialog font (after substitutions).
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, FontOf(hwnd));
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return Narrow(face);
}

bool FontCovers(Dialog &dialog, const std::string &text) {
    HWND hwnd = dialog.impl().hwnd;
    if (!hwnd)
        return false;
    const std::wstring wide = Widen(text);
    std::vector<WORD> glyphs(wide.size());
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, FontOf(hwnd));
    const DWORD n = GetGlyphIndicesW(dc, wide.c_str(), static_cast<int>(wide.size()), glyphs.data(),
                                     GGI_MARK_NONEXISTING_GLYPHS);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return n == wide.size() && std::none_of(glyphs.begin(), glyphs.end(), [](WORD g) { return g == 0xFFFF; });
}

std::vector<std::string> ClippedCaptions(Dialog &dialog) {
    Dialog::Impl &impl = dialog.impl();
    std::vector<std::string> clipped;
    HDC dc = GetDC(impl.hwnd);
    for (std::size_t i = 0; i < impl.controls.size(); ++i) {
        const ControlTemplate &c = impl.tmpl.controls[i];
        const std::wstring caption = WindowText(impl.controls[i]);
        HFONT font = FontOf(impl.controls[i]);
        const int needW = win32::CaptionNeedWidth(dc, font, c, caption);
        const int needH = win32::CaptionNeedHeight(dc, font, c, caption);
        RECT r{};
        GetWindowRect(impl.controls[i], &r);
        const int width = r.right - r.left;
        const int height = r.bottom - r.top;
        if (needW > width || needH > height)
            clipped.push_back(ClippedLine(c.id, Narrow(caption), needW, needH, width, height));
        if (c.kind == ControlKind::ListView) {
            // Each column caption against its column: the text in the header's font within the
            // header's margins on both sides.
            HWND header = reinterpret_cast<HWND>(SendMessageW(impl.controls[i], LVM_GETHEADER, 0, 0));
            const int margin = static_cast<int>(SendMessageW(header, HDM_GETBITMAPMARGIN, 0, 0));
            RECT headerRect{};
            GetClientRect(header, &headerRect);
            HGDIOBJ old = SelectObject(dc, FontOf(header));
            const int count = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
            for (int column = 0; column < count; ++column) {
                wchar_t text[128] = {};
                HDITEMW item{};
                item.mask = HDI_TEXT | HDI_WIDTH;
                item.pszText = text;
                item.cchTextMax = static_cast<int>(std::size(text));
                SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
                SIZE size{};
                GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &size);
                const int need = size.cx + 2 * margin;
                if (need > item.cxy)
                    clipped.push_back(ClippedLine(c.id, Narrow(text), need, headerRect.bottom, item.cxy,
                                                  headerRect.bottom));
            }
            SelectObject(dc, old);
        }
    }
    ReleaseDC(impl.hwnd, dc);
    return clipped;
}

std::vector<std::string> MisplacedControls(Dialog &dialog) {
    Dialog::Impl &impl = dialog.impl();
    std::vector<std::string> misplaced;
    for (std::size_t i = 0; i < impl.controls.size(); ++i) {
        const ControlTemplate &c = impl.tmpl.controls[i];
        const RECT expected = win32::MapTemplateRect(impl.units, c.x, c.y, c.width, c.height);
        const RECT actual = ClientRectOf(dialog, impl.controls[i]);
        // A closed combo box is as tall as the platform draws it; the template's height includes the list.
        const bool heightOk = c.kind == ControlKind::ComboBox || actual.bottom == expected.bottom;
        if (actual.left != expected.left || actual.top != expected.top || actual.right != expected.right ||
            !heightOk || !IsWindowVisible(impl.controls[i]))
            misplaced.push_back(MisplacedLine(c.id, Narrow(WindowText(impl.controls[i]))));
    }
    return misplaced;
}

bool HasWindowIcon(Dialog &dialog) {
    HWND hwnd = dialog.impl().hwnd;
    return hwnd && SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0) != 0 &&
           SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0) != 0;
}

} // namespace vexlor::ui::test

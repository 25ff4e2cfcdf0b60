#include "ui/win32/caption_fit.h"

#include "ui/shown_text.h"

#include <algorithm>

namespace vexlor::ui::win32 {
namespace {

// A template caption as shown: "\r\n" is a line break.
std::vector<std::wstring> Lines(const std::wstring &caption) {
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = caption.find(L"\r\n", start);
        lines.push_back(caption.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
        if (end == std::wstring::npos)
            return lines;
        start = end + 2;
    }
}

int TextWidth(HDC dc, const std::wstring &line) {
    SIZE size{};
    GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &size);
    return size.cx;
}

} // namespace

RECT MapTemplateRect(const BaseUnits &units, int x, int y, int width, int height) {
    // Edges one by one, with the rounding of MulDiv, as the dialog manager maps a rectangle.
    return RECT{MulDiv(x, units.width, 4), MulDiv(y, units.height, 8), MulDiv(x + width, units.width, 4),
                MulDiv(y + height, units.height, 8)};
}

int CaptionNeedWidth(HDC dc, HFONT font, const ControlTemplate &control, const std::wstring &caption) {
    if (caption.empty() || control.kind == ControlKind::EditBox || control.kind == ControlKind::ComboBox)
        return 0;
    HGDIOBJ old = SelectObject(dc, font);
    int text = 0;
    for (const std::wstring &line : Lines(caption))
        text = std::max(text, TextWidth(dc, line));
    SelectObject(dc, old);
    switch (control.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton:
        return text + 2 * GetSystemMetrics(SM_CXEDGE) + 2;
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
        return text + GetSystemMetrics(SM_CXMENUCHECK) + 4; // the indicator and the gap after it
    case ControlKind::GroupBox:
        return text + 16; // the frame's corners on both sides of the caption
    default:
        return text;
    }
}

int CaptionNeedHeight(HDC dc, HFONT font, const ControlTemplate &control, const std::wstring &caption) {
    if (control.kind != ControlKind::Label || caption.empty())
        return 0;
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    return metrics.tmHeight * static_cast<int>(Lines(caption).size());
}

BaseUnits FitCaptions(HWND dialog, const DialogTemplate &t, BaseUnits units) {
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    HDC dc = GetDC(dialog);
    std::vector<int> need;
    for (const ControlTemplate &c : t.controls)
        need.push_back(CaptionNeedWidth(dc, font, c, Widen(ShownText(c.caption ? c.caption : ""))));
    ReleaseDC(dialog, dc);
    const int measured = units.width;
    for (; units.width < 2 * measured; ++units.width) {
        bool fits = true;
        for (std::size_t i = 0; i < t.controls.size() && fits; ++i) {
            const ControlTemplate &c = t.controls[i];
            const RECT r = MapTemplateRect(units, c.x, c.y, c.width, c.height);
            fits = need[i] <= r.right - r.left;
        }
        if (fits)
            break;
    }
    return units;
}

void PlaceControls(HWND dialog, const DialogTemplate &t, const std::vector<HWND> &controls,
                   const BaseUnits &units) {
    for (std::size_t i = 0; i < controls.size() && i < t.controls.size(); ++i) {
        const ControlTemplate &c = t.controls[i];
        // A combo box's height includes its list, as in the template.
        const RECT r = MapTemplateRect(units, c.x, c.y, c.width, c.height);
        SetWindowPos(controls[i], nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RECT client = MapTemplateRect(units, 0, 0, t.width, t.height);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE));
    AdjustWindowRectEx(&client, style, FALSE, exStyle);
    SetWindowPos(dialog, nullptr, 0, 0, client.right - client.left, client.bottom - client.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
}

} // namespace vexlor::ui::win32

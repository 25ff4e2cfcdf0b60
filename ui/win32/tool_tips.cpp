// Tool tips of a dialog: one tool-tip control with a tool for every child control, identified by its
// window and watching its mouse messages itself (TTF_IDISHWND | TTF_SUBCLASS). The text is asked from
// the dialog each time a tip is about to show (TTN_NEEDTEXTW to the dialog).
#include "ui/shown_text.h"
#include "ui/win32/dialog_impl.h"

namespace vexlor::ui::win32 {
namespace {

// The longest tip has 50 characters: wrapped at about half the width of the main window.
constexpr int kTipWidthPixels = 320;

} // namespace

HWND CreateToolTips(HWND dialog, const std::vector<HWND> &controls) {
    HWND tip = CreateWindowExW(
        WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, dialog, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!tip)
        return nullptr;
    SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, kTipWidthPixels);
    // Labels without the notify style and group boxes let the mouse through, so they never show a tip.
    for (HWND control : controls) {
        TOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = dialog;
        tool.uId = reinterpret_cast<UINT_PTR>(control);
        tool.lpszText = LPSTR_TEXTCALLBACKW;
        SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    return tip;
}

void AnswerToolTip(Dialog::Impl &impl, NMTTDISPINFOW &request) {
    // The tool names its control by window handle, or else by the control ID itself.
    const int id = (request.uFlags & TTF_IDISHWND) != 0
                       ? GetDlgCtrlID(reinterpret_cast<HWND>(request.hdr.idFrom))
                       : static_cast<int>(request.hdr.idFrom);
    // "No text" is the empty text of the request's own buffer: a null text would leave the tool tip
    // showing the text of the control asked before.
    request.szText[0] = L'\0';
    request.lpszText = request.szText;
    request.hinst = nullptr;
    impl.lastToolTip.reset();
    if (id == 0 || id == -1 || impl.destroying)
        return;
    impl.lastToolTip = impl.owner.ToolTipText(id);
    if (impl.lastToolTip)
        impl.lastToolTip = ShownText(*impl.lastToolTip);
    if (!impl.lastToolTip || impl.lastToolTip->empty())
        return; // no text: the tip stays empty and does not show
    // The tool tip reads the text after the request returns: it lives in the dialog until the next one.
    impl.toolTipText = Widen(*impl.lastToolTip);
    request.lpszText = impl.toolTipText.data();
}

} // namespace vexlor::ui::win32

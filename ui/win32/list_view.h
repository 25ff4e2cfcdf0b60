#pragma once
// The list-view controls of the layer: report-style virtual lists whose texts the dialog supplies.

#include "ui/win32/windows_api.h"

#include <string>

namespace vexlor::ui::win32 {

// Answers a list's notification to its dialog (the texts of LVN_GETDISPINFOW, the colours of
// NM_CUSTOMDRAW). Returns true with result set when the notification was one of them.
bool AnswerListNotify(const NMHDR &header, LPARAM lParam, LRESULT &result);

// Puts text on the clipboard as Unicode text (a list's copy key; the tests' paste).
void CopyToClipboard(HWND owner, const std::wstring &text);

} // namespace vexlor::ui::win32

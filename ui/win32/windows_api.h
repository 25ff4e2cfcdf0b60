#pragma once
// <windows.h> for the layer's own files. The function-like names that the platform turns into macros
// (MessageBox, LoadIcon, GetWindowText, ...) collide with the layer's interface, so they are undefined
// here and the layer calls the wide functions by their full names (MessageBoxW, LoadIconW, ...). Texts
// cross to the platform as UTF-16: the conversion of common/utf16.h, as win32::Widen and win32::Narrow.

#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif

#include <windows.h>

#include <commctrl.h>

#undef MessageBox
#undef LoadIcon
#undef GetWindowText
#undef GetDlgItemText
#undef SetDlgItemText

#include "common/utf16.h"

namespace vexlor::ui::win32 {

using vexlor::Narrow;
using vexlor::Widen;

} // namespace vexlor::ui::win32

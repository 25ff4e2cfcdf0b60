#pragma once
// <windows.h> for the layer's own files. The function-like names that the platform turns into macros
// (MessageBox, LoadIcon, GetWindowText, ...) collide with the layer's interface, so they are undefined
// here and the layer calls the wide functions by their full names (MessageBoxW, LoadIconW, ...).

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

/*
 * Sets and reads the progress bars of a dialog by control id. The control itself holds range and
 * position, so nothing is stored here; an id that is no progress bar is ignored, or reads as 0.
 */
#include "ui/progress_bar.h"

#include "ui/dialog.h"
#include "ui/win32/dialog_impl.h"

#include <algorithm>
#include <string_view>

namespace vexlor::ui {
namespace {

HWND BarOf(const Dialog &dialog, int id) {
    HWND hwnd = dialog.impl().Control(id);
    wchar_t name[32] = {};
    if (!hwnd || !GetClassNameW(hwnd, name, 32) || std::wstring_view(name) != PROGRESS_CLASSW)
        return nullptr;
    return hwnd;
}

} // namespace

void ProgressSetRange(Dialog &dialog, int barId, int maximum) {
    // The range starts at 0 and is at least 1 long, so a maximum of 0 doesn't make it empty.
    if (HWND bar = BarOf(dialog, barId))
        SendMessageW(bar, PBM_SETRANGE32, 0, std::max(maximum, 1)); // the control keeps its position inside
}

void ProgressSetPos(Dialog &dialog, int barId, int position) {
    // The limit is read back from the control, so set the range first: with a range of 100,
    // position 120 becomes 100.
    if (HWND bar = BarOf(dialog, barId))
        SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(std::clamp(position, 0, ProgressGetRange(dialog, barId))), 0);
}

int ProgressGetPos(const Dialog &dialog, int barId) {
    HWND bar = BarOf(dialog, barId);
    return bar ? static_cast<int>(SendMessageW(bar, PBM_GETPOS, 0, 0)) : 0;
}

int ProgressGetRange(const Dialog &dialog, int barId) {
    HWND bar = BarOf(dialog, barId);
    return bar ? static_cast<int>(SendMessageW(bar, PBM_GETRANGE, FALSE, 0)) : 0;
}

} // namespace vexlor::ui

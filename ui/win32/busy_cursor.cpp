// The wait cursor on the window thread. Scopes nest strictly (one thread, RAII), so they live on a
// stack: each entry holds what it shows and the cursor it found, which its end restores. While the top
// entry is a wait scope the layer's dialogs answer WM_SETCURSOR with the wait cursor, so a mouse move
// does not bring the arrow back while a handler holds the thread.
#include "ui/busy_cursor.h"

#include "ui/win32/windows_api.h"

#include <vector>

namespace vexlor::ui {
namespace {

struct Scope {
    bool wait;
    HCURSOR previous;
};
std::vector<Scope> g_scopes;

bool Push(bool wait) {
    HCURSOR previous = SetCursor(LoadCursorW(nullptr, wait ? IDC_WAIT : IDC_ARROW));
    g_scopes.push_back({wait, previous});
    return true;
}

void Pop(bool pushed) {
    if (!pushed || g_scopes.empty())
        return;
    const Scope top = g_scopes.back();
    g_scopes.pop_back();
    SetCursor(top.previous);
}

} // namespace

BusyCursor::BusyCursor() : pushed_(Push(true)) {}

BusyCursor::~BusyCursor() {
    Pop(pushed_);
}

NormalCursor::NormalCursor() : pushed_(IsBusyCursorShown() && Push(false)) {}

NormalCursor::~NormalCursor() {
    Pop(pushed_);
}

bool IsBusyCursorShown() {
    return !g_scopes.empty() && g_scopes.back().wait;
}

} // namespace vexlor::ui

// Running the window thread's messages from code. Posted tasks go to a message-only window of the
// layer, so every message loop of the thread runs them: the layer's own, a modal dialog's and a
// message box's.
#include "ui/event_loop.h"

#include "ui/win32/dialog_impl.h"

#include <algorithm>
#include <deque>
#include <map>

namespace vexlor::ui {
namespace {

constexpr UINT kRunTaskMessage = WM_APP + 0x51;

std::deque<std::function<void()>> g_tasks;
std::map<UINT_PTR, std::function<void()>> g_delayedTasks; // by the task window's timer ID
UINT_PTR g_nextDelayedTask = 1;

LRESULT CALLBACK TaskWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kRunTaskMessage) {
        if (!g_tasks.empty()) {
            std::function<void()> task = std::move(g_tasks.front());
            g_tasks.pop_front();
            task();
        }
        return 0;
    }
    if (message == WM_TIMER) {
        KillTimer(hwnd, wParam);
        const auto it = g_delayedTasks.find(wParam);
        if (it != g_delayedTasks.end()) {
            std::function<void()> task = std::move(it->second);
            g_delayedTasks.erase(it);
            task();
        }
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND TaskWindow() {
    static HWND window = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = TaskWindowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"VexlorToolTasks";
        RegisterClassW(&wc);
        return CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance,
                               nullptr);
    }();
    return window;
}

// Dispatches the messages waiting now; false once WM_QUIT has come (it is posted again for the loop
// that owns it).
bool DispatchWaiting() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        if (win32::IsModelessDialogMessage(msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return true;
}

// Runs messages until the tick count reaches deadline or condition() holds (when given).
bool RunUntil(ULONGLONG deadline, const std::function<bool()> *condition) {
    for (;;) {
        if (condition && (*condition)())
            return true;
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline)
            return condition && (*condition)();
        // Wakes for any message, timers included; at most 10 ms between looks at the condition.
        const DWORD wait =
            static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, condition ? 10 : deadline - now));
        MsgWaitForMultipleObjectsEx(0, nullptr, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (!DispatchWaiting())
            return condition && (*condition)();
    }
}

} // namespace

void PostTask(std::function<void()> fn) {
    HWND window = TaskWindow();
    if (!window)
        return;
    g_tasks.push_back(std::move(fn));
    PostMessageW(window, kRunTaskMessage, 0, 0);
}

void PostTaskAfter(int delayMs, std::function<void()> fn) {
    HWND window = TaskWindow();
    if (!window)
        return;
    const UINT_PTR id = g_nextDelayedTask++;
    g_delayedTasks.emplace(id, std::move(fn));
    SetTimer(window, id, static_cast<UINT>(std::max(delayMs, 1)), nullptr);
}

void ProcessWaitingEvents() {
    DispatchWaiting();
}

void ProcessEventsFor(int ms) {
    RunUntil(GetTickCount64() + static_cast<ULONGLONG>(std::max(ms, 0)), nullptr);
}

bool ProcessEventsUntil(const std::function<bool()> &condition, int timeoutMs) {
    return RunUntil(GetTickCount64() + static_cast<ULONGLONG>(std::max(timeoutMs, 0)), &condition);
}

} // namespace vexlor::ui

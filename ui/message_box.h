#pragma once
// Message boxes with one OK button. The box runs a nested event loop (timers keep ticking) and returns
// once the operator has pressed OK. While it is open the cursor is the normal one, also when the handler
// that shows it has put up the wait cursor (ui/busy_cursor.h).

#include <functional>
#include <string>

namespace vexlor::ui {

// Shows text with an OK button, captioned with the application title. Returns kIdOk (1).
int MessageBox(const std::string &text);

// When a hook is set, each message box hands its text to the hook instead of showing a window, and
// returns when the hook returns (a hook may run events meanwhile, see ui/event_loop.h). An empty
// function removes the hook. For tests and for running without a screen.
void SetMessageBoxHook(std::function<void(const std::string &)> hook);

// The caption of message boxes (the application's name).
void SetApplicationTitle(const std::string &title);

// The platform's side (ui/qt, ui/win32): the box itself, once no hook takes the text. Shows text with
// an OK button under title and returns once it is pressed.
void ShowMessageBoxWindow(const std::string &title, const std::string &text);

} // namespace vexlor::ui

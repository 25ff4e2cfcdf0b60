#pragma once
// The platform's "save as" dialog, for windows that export files.

#include <functional>
#include <optional>
#include <string>

namespace vexlor::ui {

class Dialog;

struct SaveFileRequest {
    std::string title;         // the dialog's caption
    std::string suggestedName; // the file name offered
    std::string filterName;    // e.g. "CSV (*.csv)"
    std::string extension;     // without the dot, e.g. "csv": added when the typed name has none
};

// Asks where to save, over owner's window. Returns the chosen path (UTF-8), or nothing when the operator
// cancelled. Runs a nested event loop (timers keep ticking).
std::optional<std::string> AskSaveFileName(const Dialog &owner, const SaveFileRequest &request);

// When a hook is set, AskSaveFileName hands the request to it instead of showing a window and returns
// its answer. An empty function removes the hook. For tests and for running without a screen.
void SetSaveFileHook(std::function<std::optional<std::string>(const SaveFileRequest &)> hook);

} // namespace vexlor::ui

#pragma once
// The platform's "save as" and "open" dialogs, for windows that export and import files. Both open with
// their file-name field focused, so a typed path and Return is taken.

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace vexlor::ui {

class Dialog;

struct SaveFileRequest {
    SaveFileRequest(std::string title_, std::string suggestedName_, std::string filterName_,
                    std::string extension_, std::string folder_ = {}, std::string pattern_ = {})
        : title(std::move(title_)), suggestedName(std::move(suggestedName_)), filterName(std::move(filterName_)),
          extension(std::move(extension_)), folder(std::move(folder_)), pattern(std::move(pattern_)) {}
    std::string title;         // the dialog's caption
    std::string suggestedName; // the file name offered
    std::string filterName;    // e.g. "CSV (*.csv)"
    std::string extension;     // without the dot, e.g. "csv": added when the typed name has none
    std::string folder;        // the folder the dialog opens in (UTF-8); empty for the platform's choice
    std::string pattern;       // the files listed, e.g. "slave1-COM3-*.json"; empty for "*." + extension
                               // (Qt takes it from filterName's parentheses, so name both alike)
};

// Asks where to save, over owner's window. Returns the chosen path (UTF-8), or nothing when the operator
// cancelled. Runs a nested event loop (timers keep ticking).
std::optional<std::string> AskSaveFileName(const Dialog &owner, const SaveFileRequest &request);

// Asks which existing file to open (suggestedName is ignored, extension only filters). Returns the chosen
// path (UTF-8), or nothing when the operator cancelled. Runs a nested event loop.
std::optional<std::string> AskOpenFileName(const Dialog &owner, const SaveFileRequest &request);

// When a hook is set, AskSaveFileName (AskOpenFileName) hands the request to it instead of showing a
// window and returns its answer. An empty function removes the hook. For tests and for running without a
// screen.
using FileDialogHook = std::function<std::optional<std::string>(const SaveFileRequest &)>;
void SetSaveFileHook(FileDialogHook hook);
void SetOpenFileHook(FileDialogHook hook);

} // namespace vexlor::ui

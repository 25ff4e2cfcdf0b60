// The file dialogs' test hooks; the dialogs themselves are ShowSaveFileDialog and ShowOpenFileDialog of
// the platform.
#include "ui/file_dialog.h"

#include "ui/busy_cursor.h"

#include <utility>

namespace vexlor::ui {

std::optional<std::string> ShowSaveFileDialog(const Dialog &owner, const SaveFileRequest &request);
std::optional<std::string> ShowOpenFileDialog(const Dialog &owner, const SaveFileRequest &request);

namespace {
FileDialogHook g_saveHook;
FileDialogHook g_openHook;

std::optional<std::string> Ask(const FileDialogHook &hook, const Dialog &owner, const SaveFileRequest &request,
                               std::optional<std::string> (*show)(const Dialog &, const SaveFileRequest &)) {
    const NormalCursor normal; // the operator chooses: no wait cursor over the dialog
    if (hook) {
        const FileDialogHook copy = hook; // the hook may replace itself
        return copy(request);
    }
    return show(owner, request);
}
} // namespace

void SetSaveFileHook(FileDialogHook hook) {
    g_saveHook = std::move(hook);
}

void SetOpenFileHook(FileDialogHook hook) {
    g_openHook = std::move(hook);
}

std::optional<std::string> AskSaveFileName(const Dialog &owner, const SaveFileRequest &request) {
    return Ask(g_saveHook, owner, request, ShowSaveFileDialog);
}

std::optional<std::string> AskOpenFileName(const Dialog &owner, const SaveFileRequest &request) {
    return Ask(g_openHook, owner, request, ShowOpenFileDialog);
}

} // namespace vexlor::ui

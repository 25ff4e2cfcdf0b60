// The save dialog's test hook; the dialog itself is ShowSaveFileDialog of the platform.
#include "ui/file_dialog.h"

#include "ui/busy_cursor.h"

#include <utility>

namespace vexlor::ui {

std::optional<std::string> ShowSaveFileDialog(const Dialog &owner, const SaveFileRequest &request);

namespace {
std::function<std::optional<std::string>(const SaveFileRequest &)> g_hook;
} // namespace

void SetSaveFileHook(std::function<std::optional<std::string>(const SaveFileRequest &)> hook) {
    g_hook = std::move(hook);
}

std::optional<std::string> AskSaveFileName(const Dialog &owner, const SaveFileRequest &request) {
    const NormalCursor normal; // the operator chooses: no wait cursor over the dialog
    if (g_hook) {
        const auto hook = g_hook; // the hook may replace itself
        return hook(request);
    }
    return ShowSaveFileDialog(owner, request);
}

} // namespace vexlor::ui

#include "app/monitor_window_common.h"

#include "ui/event_loop.h"
#include "ui/message_box.h"

namespace vexlor::app {

MonitorWindow::~MonitorWindow() {
    *alive_ = false;
}

void MonitorWindow::Open() {
    if (!IsWindowCreated())
        Create();
}

void MonitorWindow::OnCancel() {
    // Not from inside the window's own event: the layer destroys it once the event is done.
    ui::PostTask([this, alive = alive_] {
        if (*alive)
            DestroyWindow();
    });
}

bool ExportFile(const ui::Dialog &owner, const ui::SaveFileRequest &request,
                const std::function<bool(const std::string &path, std::string &error)> &write) {
    const std::optional<std::string> path = ui::AskSaveFileName(owner, request);
    if (!path)
        return false;
    std::string error;
    if (write(*path, error))
        return true;
    ui::MessageBox("保存失败: " + error);
    return false;
}

} // namespace vexlor::app

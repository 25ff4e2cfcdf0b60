#pragma once
// What the trend, traffic and ports windows share: their frame and a file export with its message.

#include "ui/dialog.h"
#include "ui/file_dialog.h"

#include <functional>
#include <memory>
#include <string>

namespace vexlor::app {

// Caption, system menu and minimise box; owned by the window that opens them (no task-bar entry).
constexpr unsigned kMonitorFrames = ui::frame::kCaption | ui::frame::kSystemMenu | ui::frame::kMinimiseBox;

// A window that is not modal: Open builds and shows it (a window already open stays as it is); the
// close box, Escape and its Close button destroy the window after the event that asked for it, while
// the object keeps its data for the next opening.
class MonitorWindow : public ui::Dialog {
  public:
    using ui::Dialog::Dialog;
    ~MonitorWindow() override;
    void Open();

  protected:
    void OnCancel() override;
    void OnOK() override {} // Enter closes nothing

  private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Asks where to save with request; then write(path, error) writes the file. A failure is shown in a
// message box ("保存失败: reason"). Returns true when a file was written.
bool ExportFile(const ui::Dialog &owner, const ui::SaveFileRequest &request,
                const std::function<bool(const std::string &path, std::string &error)> &write);

// Writes text to path (replacing it). False with error set ("cannot write PATH: reason").
bool WriteTextFile(const std::string &path, const std::string &text, std::string &error);

} // namespace vexlor::app

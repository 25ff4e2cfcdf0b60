#include "app/dialog_reporter.h"

#include "ui/message_box.h"

namespace vexlor::app {

void DialogReporter::ShowStatusLine(const std::string &text) {
    // Shown at once: the procedure may go on holding the thread (pauses, further attempts).
    dialog_.SetDlgItemText(statusLineId_, text);
    dialog_.RedrawDlgItem(statusLineId_);
}

void DialogReporter::ShowMessage(const std::string &text) {
    ui::MessageBox(text);
}

} // namespace vexlor::app

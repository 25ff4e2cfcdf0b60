#include "app/dialog_reporter.h"

#include "ui/message_box.h"

namespace vexlor::app {

void DialogReporter::ShowStatusLine(const std::string &text) {
    dialog_.SetDlgItemText(statusLineId_, text);
}

void DialogReporter::ShowMessage(const std::string &text) {
    ui::MessageBox(text);
}

} // namespace vexlor::app

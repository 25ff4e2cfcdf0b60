#include "app/dialog_reporter.h"

#include "app/display_language.h"
#include "app/main_dialog_form.h"
#include "ui/message_box.h"

namespace vexlor::app {

void DialogReporter::ShowStatusLine(const std::string &text) {
    // Shown at once: the procedure may go on holding the thread (pauses, further attempts).
    dialog_.SetDlgItemText(statusLineId_, text);
    dialog_.RedrawDlgItem(statusLineId_);
}

void DialogReporter::ShowMessage(const std::string &text) {
    const bool busy = dialog_.IsBusy();
    dialog_.SetBusy(false);
    ui::MessageBox(text);
    dialog_.SetBusy(busy);
}

void DialogReporter::ShowRefusedText(const ParameterField &field, const std::string &text) {
    const char *caption = FieldCaption(field.id);
    ShowMessage(RefusedTextMessage(field, InShownLanguage(caption ? caption : field.label), text));
}

} // namespace vexlor::app

#include "app/dialog_reporter.h"

#include "app/display_language.h"
#include "app/main_dialog_form.h"
#include "ui/message_box.h"

#include <string>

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

std::string RefusedTextInWindow(const ParameterField &field, const std::string &text) {
    // Written in the window's own language, with the caption as shown: the English window's row of
    // this text then gives the same message that vexlorctl prints (drive/parameter_fields.h).
    const char *caption = FieldCaption(field.id);
    std::string message = InShownLanguage(caption ? caption : field.label) + ": \"" + text + "\" 不是";
    const FieldEncoding &e = *field.encoding;
    if (e.decimal)
        message += "小数 (数字和小数点, 如 1.5)";
    else
        message += " " + std::to_string(e.minimum) + " 到 " + std::to_string(e.maximum) + " 之间的整数";
    return message + "。未写入任何参数。";
}

void DialogReporter::ShowRefusedText(const ParameterField &field, const std::string &text) {
    ShowMessage(RefusedTextInWindow(field, text));
}

} // namespace vexlor::app

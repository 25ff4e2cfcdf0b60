#pragma once
// What the drive procedures report, as the main window shows it: status lines in a label (1004
// "接收码:"), messages in message boxes with one OK button.

#include "drive/operator_reporter.h"
#include "ui/dialog.h"

#include <string>

namespace vexlor::app {

// The message of a text a field cannot take, refused before the save writes anything: the field named
// by the caption of its label, all in the window's language as the program writes it.
std::string RefusedTextInWindow(const ParameterField &field, const std::string &text);

class DialogReporter : public Reporter {
  public:
    DialogReporter(ui::Dialog &dialog, int statusLineId) : dialog_(dialog), statusLineId_(statusLineId) {}

    void ShowStatusLine(const std::string &text) override;
    // Returns when the operator has pressed OK; the box runs its own event loop meanwhile, so timer
    // ticks (the status poll) are handled while it is open, also when the dialog is busy with work.
    void ShowMessage(const std::string &text) override;
    // Names the field by the caption of its label in the window, in the window's language.
    void ShowRefusedText(const ParameterField &field, const std::string &text) override;

  private:
    ui::Dialog &dialog_;
    int statusLineId_;
};

} // namespace vexlor::app

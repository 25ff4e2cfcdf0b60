#include "app/main_dialog_form.h"

#include "app/main_dialog_ids.h"

namespace vexlor::app {
namespace {

bool Checked(const ui::Dialog &dialog, int id) {
    return dialog.IsDlgButtonChecked(id) == ui::kChecked;
}

void Check(ui::Dialog &dialog, int id, bool checked) {
    dialog.CheckDlgButton(id, checked ? ui::kChecked : ui::kUnchecked);
}

} // namespace

ParameterForm TakeForm(CMyVexlorToolDlg &dialog) {
    dialog.UpdateData(true);
    ParameterForm form = dialog;
    form.workMode = WorkModeFromControls(dialog);
    form.dropCurrentLabel = dialog.GetDlgItemText(kIdDropRangeLine);
    return form;
}

void ShowFormTexts(CMyVexlorToolDlg &dialog, const ParameterForm &form) {
    static_cast<ParameterForm &>(dialog) = form;
    dialog.UpdateData(false);
}

WorkModeControls WorkModeFromControls(const ui::Dialog &dialog) {
    // Of each radio pair only the low-level button counts.
    WorkModeControls c;
    for (const WorkModeBit &b : kWorkModeBits)
        c.*b.state = Checked(dialog, b.controlId);
    return c;
}

void ShowWorkMode(ui::Dialog &dialog, const WorkModeControls &c) {
    // Both buttons of a radio pair are set: one checked, the other unchecked.
    for (const WorkModeBit &b : kWorkModeBits) {
        if (IsTriggerLevel(b))
            Check(dialog, b.highControlId, !(c.*b.state));
        Check(dialog, b.controlId, c.*b.state);
    }
}

} // namespace vexlor::app

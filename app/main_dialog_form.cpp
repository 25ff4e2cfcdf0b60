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

// A radio pair shows one state: the low-level button checked, or the high-level one.
void CheckPair(ui::Dialog &dialog, int highId, int lowId, bool lowLevel) {
    Check(dialog, highId, !lowLevel);
    Check(dialog, lowId, lowLevel);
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
    c.upLowLevel = Checked(dialog, kIdUpLow);
    c.dwLowLevel = Checked(dialog, kIdDwLow);
    c.zeroLowLevel = Checked(dialog, kIdZeroLow);
    c.reverseDirection = Checked(dialog, kIdReverseDirection);
    c.holdWhenStopped = Checked(dialog, kIdHoldWhenStopped);
    c.errorOnDwSwitch = Checked(dialog, kIdHomingDwError);
    c.errorOnUpSwitch = Checked(dialog, kIdHomingUpError);
    return c;
}

void ShowWorkMode(ui::Dialog &dialog, const WorkModeControls &c) {
    // In the order of the register's bits: 0, 1, 4, 6, 7, 8, 9.
    CheckPair(dialog, kIdUpHigh, kIdUpLow, c.upLowLevel);
    CheckPair(dialog, kIdDwHigh, kIdDwLow, c.dwLowLevel);
    Check(dialog, kIdHoldWhenStopped, c.holdWhenStopped);
    CheckPair(dialog, kIdZeroHigh, kIdZeroLow, c.zeroLowLevel);
    Check(dialog, kIdReverseDirection, c.reverseDirection);
    Check(dialog, kIdHomingDwError, c.errorOnDwSwitch);
    Check(dialog, kIdHomingUpError, c.errorOnUpSwitch);
}

} // namespace vexlor::app

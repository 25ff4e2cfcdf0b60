#include "app/main_dialog_form.h"

#include "app/main_dialog_ids.h"

namespace vexlor::app {

using D = CMyVexlorToolDlg;
using Id = ParameterId;

const FieldBinding kFieldBindings[kFieldBindingCount] = {
    {Id::kDeviceAddr, &D::m_strDeviceAddr, kIdDeviceAddr},
    {Id::kIndexer, &D::m_strIndexer, kIdIndexer},
    {Id::kDriveBaud, &D::m_strDriveBaud, kIdDriveBaud},
    {Id::kHomeMaxSteps, &D::m_strHomeMaxSteps, kIdHomeMaxSteps},
    {Id::kSwitchOffSteps, &D::m_strSwitchOffSteps, kIdSwitchOffSteps},
    {Id::kStaticCurrent, &D::m_strStaticCurrent, kIdStaticCurrent},
    {Id::kDropRatio, &D::m_strDropRatio, kIdDropRatio},
    {Id::kDropRpm, &D::m_strDropRpm, kIdDropRpm},
    {Id::kHomeRpm, &D::m_strHomeRpm, kIdHomeRpm},
    {Id::kRunRpm, &D::m_strRunRpm, kIdRunRpm},
};

const WorkModeBinding kWorkModeBindings[7] = {
    {&WorkModeControls::upLowLevel, kIdUpLow, kIdUpHigh},
    {&WorkModeControls::dwLowLevel, kIdDwLow, kIdDwHigh},
    {&WorkModeControls::zeroLowLevel, kIdZeroLow, kIdZeroHigh},
    {&WorkModeControls::reverseDirection, kIdReverseDirection, 0},
    {&WorkModeControls::holdWhenStopped, kIdHoldWhenStopped, 0},
    {&WorkModeControls::errorOnDwSwitch, kIdHomingDwError, 0},
    {&WorkModeControls::errorOnUpSwitch, kIdHomingUpError, 0},
};

const CommandBinding kCommandBindings[4] = {
    {&D::m_strCommAddr, kIdCommAddr},
    {&D::m_strTargetPos, kIdTargetPos},
    {&D::m_strMoveSteps, kIdMoveSteps},
    {&D::m_strNewRpm, kIdNewRpm},
};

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
    ParameterForm form;
    for (const FieldBinding &b : kFieldBindings)
        form.Text(b.field) = dialog.*b.member;
    form.workMode = WorkModeFromControls(dialog);
    form.dropCurrentLabel = dialog.GetDlgItemText(kIdDropRangeLine);
    return form;
}

void ShowFormTexts(CMyVexlorToolDlg &dialog, const ParameterForm &form) {
    for (const FieldBinding &b : kFieldBindings)
        dialog.*b.member = form.Text(b.field);
    dialog.UpdateData(false);
}

WorkModeControls WorkModeFromControls(const ui::Dialog &dialog) {
    // Of each radio pair only the low-level button counts.
    WorkModeControls c;
    for (const WorkModeBinding &b : kWorkModeBindings)
        c.*b.state = Checked(dialog, b.controlId);
    return c;
}

void ShowWorkMode(ui::Dialog &dialog, const WorkModeControls &c) {
    // Both buttons of a radio pair are set: one checked, the other unchecked.
    for (const WorkModeBinding &b : kWorkModeBindings) {
        if (b.highControlId != 0)
            Check(dialog, b.highControlId, !(c.*b.state));
        Check(dialog, b.controlId, c.*b.state);
    }
}

} // namespace vexlor::app

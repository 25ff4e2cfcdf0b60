/*
 * Carries the parameter group between the window's controls, its string members and a
 * ParameterForm, driven by constant tables. On the way in, TakeForm refreshes the members from the
 * boxes, copies them by field and adds the work mode and the drop-range label. On the way out,
 * ShowFormTexts handles the texts alone; the caller shows the work mode through ShowWorkMode and
 * sets the label itself.
 */
#include "app/main_dialog_form.h"

#include "app/main_dialog_ids.h"

namespace vexlor::app {

using D = CMyVexlorToolDlg;
using Id = ParameterId;

// The row count is fixed in the header. With fewer rows the rest would be zero-filled, and
// TakeForm would go through a null member pointer.
const FieldBinding kFieldBindings[kFieldBindingCount] = {
    {Id::kDeviceAddr, &D::m_strDeviceAddr, kIdDeviceAddr, "设备地址"},
    {Id::kIndexer, &D::m_strIndexer, kIdIndexer, "步进细分"},
    {Id::kDriveBaud, &D::m_strDriveBaud, kIdDriveBaud, "波特率"},
    {Id::kHomeMaxSteps, &D::m_strHomeMaxSteps, kIdHomeMaxSteps, "找零最多步数"},
    {Id::kSwitchOffSteps, &D::m_strSwitchOffSteps, kIdSwitchOffSteps, "零位开关脱落步数"},
    {Id::kStaticCurrent, &D::m_strStaticCurrent, kIdStaticCurrent, "静态电流比"},
    {Id::kDropRatio, &D::m_strDropRatio, kIdDropRatio, "运行降流比30%-100%"},
    {Id::kDropRpm, &D::m_strDropRpm, kIdDropRpm, "降电流Rpm"},
    {Id::kHomeRpm, &D::m_strHomeRpm, kIdHomeRpm, "找零速度[rpm]"},
    {Id::kRunRpm, &D::m_strRunRpm, kIdRunRpm, "开机运行速度[rpm]"},
};

const char *FieldCaption(ParameterId field) {
    for (const FieldBinding &b : kFieldBindings)
        if (b.field == field)
            return b.caption;
    return nullptr;
}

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
    // Has to come first: until this transfer the members hold older texts, and the loop would copy
    // those.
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
    // With 1009 checked, upLowLevel becomes true; with neither 1008 nor 1009 checked it reads as
    // false, the same as high level.
    for (const WorkModeBinding &b : kWorkModeBindings)
        c.*b.state = Checked(dialog, b.controlId);
    return c;
}

void ShowWorkMode(ui::Dialog &dialog, const WorkModeControls &c) {
    // Both buttons of a radio pair are set: one checked, the other unchecked.
    for (const WorkModeBinding &b : kWorkModeBindings) {
        // The test keeps check-box rows from addressing control 0. For upLowLevel false, 1008 is
        // checked and then 1009 unchecked.
        if (b.highControlId != 0)
            Check(dialog, b.highControlId, !(c.*b.state));
        Check(dialog, b.controlId, c.*b.state);
    }
}

} // namespace vexlor::app

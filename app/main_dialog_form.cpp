#include "app/main_dialog_form.h"

#include "app/main_dialog_ids.h"

#include <string>

namespace vexlor::app {
namespace {

// The window's members and the form's fields of the same name, in data-exchange order.
struct TextField {
    std::string CMyVexlorToolDlg::*window;
    std::string ParameterForm::*form;
};

constexpr TextField kTextFields[] = {
    {&CMyVexlorToolDlg::m_strCommAddr, &ParameterForm::m_strCommAddr},
    {&CMyVexlorToolDlg::m_strDeviceAddr, &ParameterForm::m_strDeviceAddr},
    {&CMyVexlorToolDlg::m_strIndexer, &ParameterForm::m_strIndexer},
    {&CMyVexlorToolDlg::m_strDropRatio, &ParameterForm::m_strDropRatio},
    {&CMyVexlorToolDlg::m_strRunRpm, &ParameterForm::m_strRunRpm},
    {&CMyVexlorToolDlg::m_strHomeRpm, &ParameterForm::m_strHomeRpm},
    {&CMyVexlorToolDlg::m_strHomeMaxSteps, &ParameterForm::m_strHomeMaxSteps},
    {&CMyVexlorToolDlg::m_strSwitchOffSteps, &ParameterForm::m_strSwitchOffSteps},
    {&CMyVexlorToolDlg::m_strTargetPos, &ParameterForm::m_strTargetPos},
    {&CMyVexlorToolDlg::m_strMoveSteps, &ParameterForm::m_strMoveSteps},
    {&CMyVexlorToolDlg::m_strDriveBaud, &ParameterForm::m_strDriveBaud},
    {&CMyVexlorToolDlg::m_strNewRpm, &ParameterForm::m_strNewRpm},
    {&CMyVexlorToolDlg::m_strStaticCurrent, &ParameterForm::m_strStaticCurrent},
    {&CMyVexlorToolDlg::m_strDropRpm, &ParameterForm::m_strDropRpm},
};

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
    ParameterForm form;
    for (const TextField &f : kTextFields)
        form.*f.form = dialog.*f.window;
    form.m_nIndexer = dialog.m_nIndexer;
    form.workMode = WorkModeFromControls(dialog);
    form.dropCurrentLabel = dialog.GetDlgItemText(kIdDropRangeLine);
    return form;
}

void ShowFormTexts(CMyVexlorToolDlg &dialog, const ParameterForm &form) {
    for (const TextField &f : kTextFields)
        dialog.*f.window = form.*f.form;
    dialog.m_nIndexer = form.m_nIndexer;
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

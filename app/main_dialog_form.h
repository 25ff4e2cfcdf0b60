#pragma once
// Moves the main window's parameter form in and out of a ParameterForm, the record the window-free
// drive procedures work on: the fourteen bound texts, m_nIndexer, the work-mode radio buttons and
// check boxes, and label 1054.

#include "app/main_dialog.h"
#include "drive/parameter_form.h"

namespace vexlor::app {

// UpdateData(true), then the members, m_nIndexer and the controls' states as a form.
ParameterForm TakeForm(CMyVexlorToolDlg &dialog);

// The form's texts and m_nIndexer into the members, shown with UpdateData(false). Members whose text
// did not change show what they showed, so a block that failed to read leaves its boxes alone.
void ShowFormTexts(CMyVexlorToolDlg &dialog, const ParameterForm &form);

// The work-mode controls: both buttons of each radio pair are set, one checked and one unchecked.
WorkModeControls WorkModeFromControls(const ui::Dialog &dialog);
void ShowWorkMode(ui::Dialog &dialog, const WorkModeControls &controls);

} // namespace vexlor::app

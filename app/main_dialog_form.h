#pragma once
// The main window's parameter group and command boxes bound to the drive's fields: one row per field
// (field id -> member -> edit box), one per work-mode setting (its radio buttons or check box), one per
// command box. The window's data exchange, TakeForm and ShowFormTexts walk these tables; drive/ knows
// neither the members nor the control IDs.

#include "app/main_dialog.h"
#include "drive/parameter_fields.h"

#include <string>

namespace vexlor::app {

// A text field of the drive's table and the edit box that shows it.
struct FieldBinding {
    ParameterId field;
    std::string CMyVexlorToolDlg::*member;
    int controlId;
    const char *caption; // of the label beside the box, by which a message names the field
};
constexpr int kFieldBindingCount = 10;
extern const FieldBinding kFieldBindings[kFieldBindingCount]; // in the order of kParameterFields

// The caption of the field's label ("找零速度[rpm]"), or nullptr for a field without a box.
const char *FieldCaption(ParameterId field);

// A work-mode setting (a row of kWorkModeBits, by its state) and its controls: for a trigger level the
// low-level radio button and the high-level one, for an option its check box (highControlId 0).
struct WorkModeBinding {
    bool WorkModeControls::*state;
    int controlId;     // checked while the setting is on
    int highControlId; // the pair's other radio button, checked while it is off; 0 for a check box
};
extern const WorkModeBinding kWorkModeBindings[7]; // in the order of kWorkModeBits

// The edit boxes that are no configuration field: the slave address and the three command values.
struct CommandBinding {
    std::string CMyVexlorToolDlg::*member;
    int controlId;
};
extern const CommandBinding kCommandBindings[4];

// UpdateData(true), then the members and the controls' states as a form.
ParameterForm TakeForm(CMyVexlorToolDlg &dialog);

// The form's texts into the members, shown with UpdateData(false). Members whose text did not change
// show what they showed, so a block that failed to read leaves its boxes alone.
void ShowFormTexts(CMyVexlorToolDlg &dialog, const ParameterForm &form);

// The work-mode controls: both buttons of each radio pair are set, one checked and one unchecked.
WorkModeControls WorkModeFromControls(const ui::Dialog &dialog);
void ShowWorkMode(ui::Dialog &dialog, const WorkModeControls &controls);

} // namespace vexlor::app

#pragma once
// Builds the Qt widgets of a template, in template order (which is Qt's tab order), at the positions
// that the dialog units give, and wires them to the dialog.

#include "ui/dialog.h"

namespace vexlor::ui::qt {

class DialogWindow;

void BuildControls(Dialog::Impl &impl, DialogWindow &window);
// Moves the built widgets to where the template and the current units put them.
void PlaceControls(Dialog::Impl &impl);

} // namespace vexlor::ui::qt

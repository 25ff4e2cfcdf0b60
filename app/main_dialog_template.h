#pragma once
// Dialog template 102, the main window, as data.

#include "ui/dialog_template.h"

namespace vexlor::app {

const ui::DialogTemplate &MainDialogTemplate();

} // namespace vexlor::app

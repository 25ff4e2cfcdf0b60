#pragma once
// A dialog template of the table kind (ui/dialog_template.h) as the platform's in-memory extended dialog
// template (DLGTEMPLATEEX followed by one DLGITEMTEMPLATEEX per control), so that the dialog manager
// builds the window, lays out the dialog units with the template's font and keeps the tab order.

#include "ui/dialog_template.h"

#include <cstdint>
#include <vector>

namespace vexlor::ui::win32 {

// The template in DWORD-aligned storage, ready for DialogBoxIndirectParamW / CreateDialogIndirectParamW.
// The window is not visible when created (the caller shows it).
std::vector<std::uint32_t> BuildDialogTemplate(const DialogTemplate &dialogTemplate);

// The window styles the template gives a control (WS_CHILD, WS_VISIBLE and the kind's own styles).
std::uint32_t ControlStyle(const ControlTemplate &control);
std::uint32_t ControlExStyle(const ControlTemplate &control);

} // namespace vexlor::ui::win32

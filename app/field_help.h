#pragma once
// Field help of the main window: the tool-tip texts by control ID and the rule of the homing-speed box.
// No window code.

#include <string_view>

namespace vexlor::app {

// The tip of a control, or nullptr for a control without one. The texts are constants of the program.
// The speed and step fields carry their tips on the labels beside them, not on the edit boxes.
const char *ToolTipTextFor(int controlId);

// Whether the focus entering the homing-speed box empties the send line: the subdivision (an integer
// text) is one of 1, 2, 4, ..., 256 and subdivision x speed (a decimal text), in single precision, is
// not zero.
bool HomingFocusClearsSendLine(std::string_view indexerText, std::string_view homeRpmText);

} // namespace vexlor::app

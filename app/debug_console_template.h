#pragma once
// Dialog template 134, the debug console, as data, and the IDs of its controls.

#include "ui/dialog_template.h"

namespace vexlor::app {

constexpr int kDebugConsoleTemplateId = 134;

// Control IDs of dialog 134. They overlap those of the main window, so they live apart.
namespace console_ids {
constexpr int kExit = 1;            // "退出", the default button: the dialog's OK command
constexpr int kRegAddr = 1003;      // register address (decimal)
constexpr int kRegCount = 1004;     // register count of function 03
constexpr int kWriteValue = 1005;   // value of function 06
constexpr int kWrite16Value = 1006; // value of function 16 with one register
constexpr int kWrite32Value = 1007; // value of function 16 with two registers
constexpr int kCommAddr = 1009;     // communication (slave) address
constexpr int kHex32 = 1010;        // four hexadecimal bytes of the converter
constexpr int kFloat = 1011;        // single float of the converter
constexpr int kRead03 = 1046;
constexpr int kWrite06 = 1047;
constexpr int kWrite16One = 1048;
constexpr int kWrite16Two = 1049;
constexpr int kDecimalMode = 1050; // button 1049 sends the value as a 32-bit integer
constexpr int kFloatMode = 1051;   // button 1049 sends the value as a single float
constexpr int kHexToFloat = 1052;
constexpr int kFloatToHex = 1053;
constexpr int kReplyLine = 1054; // the reply (or the failure) of the console's own last request
constexpr int kStopKey = 1026;   // F12: the main window's Stop; no control of the console's own
} // namespace console_ids

const ui::DialogTemplate &DebugConsoleTemplate();

} // namespace vexlor::app

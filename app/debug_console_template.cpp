#include "app/debug_console_template.h"

namespace vexlor::app {
namespace {

using ui::ControlKind;
namespace st = ui::style;
namespace id = console_ids;

constexpr ControlKind kButton = ControlKind::PushButton;
constexpr ControlKind kDefButton = ControlKind::DefPushButton;
constexpr ControlKind kEdit = ControlKind::EditBox;
constexpr ControlKind kLabel = ControlKind::Label;
constexpr ControlKind kGroup = ControlKind::GroupBox;
constexpr ControlKind kRadio = ControlKind::RadioButton;

constexpr unsigned kTab = st::kTabStop;
// Every edit box of the console takes any text, centred.
constexpr unsigned kEditStyle = st::kBorder | st::kAutoHScroll | st::kTabStop | st::kCentre;

} // namespace

const ui::DialogTemplate &DebugConsoleTemplate() {
    // "MS Shell Dlg" is the platform's logical dialog face; the window layer draws it with its stand-in
    // for the Windows dialog faces, with a Chinese face behind it for the captions.
    static const ui::DialogTemplate dialog{
        kDebugConsoleTemplateId,
        "Modbus调试指令",
        309,
        175,
        "MS Shell Dlg",
        8,
        ui::frame::kModalFrame | ui::frame::kCaption | ui::frame::kSystemMenu,
        {
            // ID, kind, caption, x, y, w, h, styles (template order is the tab order)
            {id::kExit, kDefButton, "退出", 252, 138, 50, 30, kTab},
            {id::kRead03, kButton, "功能码03读取寄存器", 196, 23, 91, 14, kTab},
            {id::kWrite06, kButton, "功能码06写单个寄存器", 196, 44, 91, 14, kTab},
            {id::kWrite16One, kButton, "功能码16写1个寄存器", 196, 65, 91, 14, kTab},
            {id::kRegAddr, kEdit, "", 13, 76, 50, 14, kEditStyle},
            {-1, kLabel, "寄存器地址 \r\n  [10进制]", 17, 56, 43, 18, 0},
            {id::kWrite16Two, kButton, "功能码16写2个寄存器", 196, 101, 91, 14, kTab},
            {-1, kLabel, "寄存器个数", 101, 26, 41, 8, 0},
            {id::kRegCount, kEdit, "", 149, 23, 36, 14, kEditStyle},
            {id::kWriteValue, kEdit, "", 149, 45, 36, 14, kEditStyle},
            {-1, kLabel, "寄存器数值10进制", 76, 46, 65, 8, 0},
            {id::kWrite16Value, kEdit, "", 149, 65, 36, 14, kEditStyle},
            {-1, kLabel, "寄存器数值10进制", 75, 68, 65, 8, 0},
            {id::kWrite32Value, kEdit, "", 149, 101, 36, 14, kEditStyle},
            {-1, kLabel, "寄存器数值", 149, 90, 41, 8, 0},
            {id::kDecimalMode, kRadio, "10进制", 99, 91, 40, 10, st::kGroup},
            {id::kFloatMode, kRadio, "单浮点", 99, 104, 40, 10, 0},
            {-1, kGroup, "", 70, 17, 225, 23, 0},
            {-1, kGroup, "", 70, 38, 225, 23, 0},
            {-1, kGroup, "", 70, 59, 225, 23, 0},
            {-1, kGroup, "", 68, 83, 226, 37, 0},
            {-1, kGroup, "", 7, 7, 295, 119, 0},
            {-1, kLabel, "通信地址\r\n [10进制]", 21, 22, 41, 18, 0},
            {id::kCommAddr, kEdit, "", 14, 38, 50, 14, kEditStyle},
            {id::kHex32, kEdit, "", 13, 145, 63, 14, kEditStyle},
            {id::kFloat, kEdit, "", 200, 145, 31, 14, kEditStyle},
            {id::kHexToFloat, kButton, "16进制->单浮点", 103, 130, 80, 14, kTab},
            {-1, kLabel, "32位16进制", 24, 132, 43, 8, 0},
            {id::kFloatToHex, kButton, "单浮点<-16进制", 104, 147, 80, 14, kTab},
            {-1, kLabel, "单浮点", 201, 132, 27, 8, 0},
            // Beyond the described template: the console's own request and its reply, so the answer is
            // not lost to the next poll in the main window's echo line.
            {id::kReplyLine, kLabel, "", 8, 164, 240, 8, 0},
        }};
    return dialog;
}

} // namespace vexlor::app

/*
 * Describes the main window as one constant table: its ID, caption, size, font and frame, then one
 * entry for each control with kind, caption, place and styles. MainDialogTemplate builds the table
 * on its first call and hands out the same object from then on. The IDs tie the entries to the
 * window's handlers: PollDriveStatus, for instance, writes its results into the labels
 * kIdCurPosLine, kIdObjectPosLine, kIdStateLine and kIdObjectRpmLine. Entry order carries meaning
 * as well, since it sets the tab order and the radio button groups.
 */
#include "app/main_dialog_template.h"

#include "app/main_dialog_ids.h"

namespace vexlor::app {
namespace {

using ui::ControlKind;
namespace st = ui::style;

constexpr ControlKind kButton = ControlKind::PushButton;
constexpr ControlKind kEdit = ControlKind::EditBox;
constexpr ControlKind kLabel = ControlKind::Label;
// The frame drawn round other controls. The style st::kGroup, which opens a radio button group, is
// something else and needs its qualifier: a bare kGroup in the styles column would name a
// ControlKind.
constexpr ControlKind kGroup = ControlKind::GroupBox;
constexpr ControlKind kCheck = ControlKind::CheckBox;
constexpr ControlKind kRadio = ControlKind::RadioButton;
constexpr ControlKind kCombo = ControlKind::ComboBox;

constexpr unsigned kTab = st::kTabStop;
// With horizontal auto-scroll a box takes text longer than its width. None of these styles limits
// the input to digits, so code that reads a box must cope with any text.
constexpr unsigned kEditStyle = st::kBorder | st::kAutoHScroll | st::kTabStop;
constexpr unsigned kComboStyle = st::kSort | st::kVScroll | st::kTabStop;
// For buttons that start greyed out: read, save and load defaults. Code has to enable them later;
// LoadFormFromFile does so for kIdSaveParams, and only while m_nPortSlot is 0 or more.
constexpr unsigned kOff = st::kDisabled;

} // namespace

// The static table lives until the program ends, so the returned reference stays valid. Entries
// with ID -1 are fixed labels and frames; as they share that ID, a control whose text or state
// must change at run time needs an ID of its own.
const ui::DialogTemplate &MainDialogTemplate() {
    // As in Windows dialogs, a radio group runs from one st::kGroup entry to the next. The UP pair
    // belongs to the group opened by the label "步进细分", the zero pair to the one kIdZeroHigh opens,
    // the DW pair to the one opened by the label "降电流Rpm". Dropping that last label's flag would
    // join the DW pair to the zero pair, so choosing one would clear the other. Keep this in mind
    // when moving entries for the tab order.
    static const ui::DialogTemplate dialog{
        kMainDialogTemplateId,
        "RS485-ModbusRTU闭环步进(Ver2.00)",
        333,
        248,
        "Trebuchet MS",
        9,
        ui::frame::kCaption | ui::frame::kSystemMenu | ui::frame::kSizingBorder | ui::frame::kMinimiseBox |
            ui::frame::kAppWindow,
        {
            // ID, kind, caption, x, y, w, h, styles (template order is the tab order)
            {kIdExit, kButton, "退出", 300, 219, 22, 22, kTab},
            {kIdOpenClose, kButton, "打开", 8, 13, 50, 14, kTab},
            {kIdPortCombo, kCombo, "", 64, 14, 48, 30, kComboStyle},
            {kIdReadParams, kButton, "读取参数", 250, 198, 56, 14, kTab | kOff},
            {kIdCommAddr, kEdit, "", 263, 13, 35, 12, kEditStyle},
            {-1, kLabel, "通信地址", 226, 15, 28, 8, 0},
            {kIdReceiveLine, kLabel, "接收码:", 9, 220, 288, 9, 0},
            {kIdDeviceAddr, kEdit, "", 171, 130, 32, 12, kEditStyle},
            {-1, kLabel, "设备地址", 137, 132, 28, 8, 0},
            {-1, kGroup, "可设置参数", 119, 34, 204, 181, st::kSunkenEdge},
            {kIdIndexer, kEdit, "", 171, 102, 32, 12, kEditStyle},
            {-1, kLabel, "步进细分", 139, 105, 28, 8, st::kGroup},
            {kIdUpHigh, kRadio, "UP开关高电平触发(默认)", 219, 63, 89, 8, kTab},
            {kIdUpLow, kRadio, "UP开关低电平触发", 219, 71, 70, 8, kTab},
            {kIdReverseDirection, kCheck, "电机方向反置", 127, 46, 57, 10, kTab},
            {kIdHoldWhenStopped, kCheck, "停止锁机", 127, 58, 65, 10, kTab},
            {kIdZeroHigh, kRadio, "零位开关高电平触发(默认)", 219, 45, 86, 8, kTab | st::kGroup},
            {kIdZeroLow, kRadio, "零位开关低电平触发", 219, 53, 78, 8, kTab},
            {kIdDropRatio, kEdit, "", 275, 170, 32, 12, kEditStyle},
            {kIdDropRatioLabel, kLabel, "运行降流比30%-100%", 210, 173, 63, 8, st::kNotify},
            {kIdRunRpm, kEdit, "", 275, 115, 32, 12, kEditStyle},
            {kIdRunRpmLabel, kLabel, "开机运行速度[rpm]", 212, 117, 61, 8, st::kNotify},
            {kIdHomeRpm, kEdit, "", 275, 101, 32, 12, kEditStyle},
            {kIdHomeRpmLabel, kLabel, "找零速度[rpm]", 226, 103, 45, 8, st::kNotify},
            {kIdHomeMaxSteps, kEdit, "", 275, 129, 32, 12, kEditStyle},
            {-1, kLabel, "找零最多步数", 231, 131, 42, 8, 0},
            {kIdSwitchOffSteps, kEdit, "", 275, 142, 32, 12, kEditStyle},
            {kIdSwitchOffStepsLabel, kLabel, "零位开关脱落步数", 216, 144, 56, 8, st::kNotify},
            {kIdSaveParams, kButton, "保存参数", 188, 198, 56, 14, kTab | kOff},
            {kIdBaudCombo, kCombo, "", 162, 14, 48, 30, kComboStyle},
            {-1, kLabel, "波特率", 133, 16, 22, 8, 0},
            {-1, kGroup, "", 7, 4, 295, 29, 0},
            {-1, kLabel, "波特率", 144, 118, 22, 8, 0},
            {-1, kGroup, "运行状态", 11, 34, 98, 60, st::kStaticEdge},
            {kIdStateLine, kLabel, "State:", 15, 57, 90, 8, 0},
            {kIdCurPosLine, kLabel, "CurPos:", 14, 65, 92, 8, 0},
            {kIdObjectPosLine, kLabel, "ObjectPos:", 14, 74, 91, 8, 0},
            {kIdHome, kButton, "找零", 14, 104, 40, 14, kTab},
            {kIdStop, kButton, "停止", 62, 104, 40, 14, kTab},
            {kIdPosition, kButton, "定位", 14, 121, 40, 14, kTab},
            {kIdTargetPos, kEdit, "", 62, 122, 39, 12, kEditStyle},
            {kIdForward, kButton, "正传", 14, 141, 40, 14, kTab},
            {kIdReverse, kButton, "反转", 14, 156, 40, 14, kTab},
            {kIdMoveSteps, kEdit, "", 62, 151, 43, 13, kEditStyle},
            {kIdDriveBaud, kEdit, "", 171, 116, 32, 12, kEditStyle},
            {kIdPolling, kCheck, "查询运行参数", 16, 47, 43, 9, kTab},
            {kIdChangeSpeed, kButton, "变速Rpm", 14, 176, 40, 14, kTab},
            {kIdNewRpm, kEdit, "", 62, 177, 43, 13, kEditStyle},
            {kIdSendLine, kLabel, "发送码:", 9, 229, 278, 8, 0},
            {kIdStaticCurrent, kEdit, "", 171, 143, 32, 12, kEditStyle},
            {-1, kLabel, "静态电流比", 132, 145, 35, 8, 0},
            {kIdDropRpm, kEdit, "", 171, 171, 32, 12, kEditStyle},
            {-1, kLabel, "降电流Rpm", 132, 172, 35, 8, st::kNotify | st::kGroup},
            {kIdDwHigh, kRadio, "DW开关高电平触发(默认)", 219, 81, 89, 8, kTab},
            {kIdDwLow, kRadio, "DW开关低电平触发", 219, 89, 70, 8, kTab},
            {kIdHomingDwError, kCheck, "找零碰到DW开关报错", 126, 84, 81, 10, kTab},
            {kIdHomingUpError, kCheck, "找零碰到Up开关报错", 126, 72, 79, 10, kTab},
            {kIdLoadDefaults, kButton, "导入默认参数", 126, 199, 56, 14, kTab | kOff},
            {kIdObjectRpmLine, kLabel, "ObjectRpm：", 15, 83, 91, 8, 0},
            {-1, kGroup, "运行指令", 11, 95, 98, 100, st::kSunkenEdge},
            {-1, kGroup, "", 11, 134, 98, 40, 0},
            {-1, kGroup, "降电流参数[扭矩减小、发热降低、噪音降低]", 123, 158, 188, 39, st::kCentre},
            {-1, kGroup, "", 124, 40, 187, 58, 0},
            {-1, kGroup, "", 124, 96, 187, 61, 0},
            {kIdDropRangeLine, kLabel, "有效降电流速度范围:0-降电流Rpm", 130, 185, 175, 8,
             st::kCentre | st::kNotify},
            {kIdSendModbusCmd, kButton, "发送Modbus指令->", 14, 198, 71, 14, kTab},
        }};
    return dialog;
}

} // namespace vexlor::app

/*
 * Supplies a dialog template and a dialog class on which tests drive the window layer. The
 * template comes in two forms, with and without a default OK button, and the constructor's flag
 * picks one. The dialog binds two edit boxes to string members and logs clicks, focus changes,
 * timer ticks and OK or Cancel calls in public members, which a test reads after acting on the
 * controls.
 */
#pragma once
// A small dialog that uses every kind of control of the layer, and records what reaches it.

#include "ui/dialog.h"

#include <optional>
#include <string>
#include <vector>

namespace vexlor::ui::test {

// The numbers show up in results: ToolTipText builds its text from them, so kButton gives "tip
// 120", and tests compare with that literal.
enum : int {
    kEditA = 101,
    kEditB = 102,
    kCentredEdit = 103,
    kCombo = 110,
    kButton = 120,
    kOtherButton = 121,
    kCheck = 130,
    kRadioA1 = 141,
    kRadioA2 = 142,
    kRadioB1 = 143,
    kRadioB2 = 144,
    kPlainLabel = 150,
    kNotifyLabel = 151,
    kTwoLineLabel = 152,
    kGroup = 160,
    kProgress = 170,
};

inline const DialogTemplate &LayerTestTemplate(bool withDefaultButton = false) {
    using K = ControlKind;
    namespace s = style;
    constexpr unsigned kEdit = s::kBorder | s::kAutoHScroll | s::kTabStop;
    // The order of the entries matters: Tab follows it, and a kGroup entry starts a new radio
    // group. The label before kRadioA1 opens the first group and kRadioB1 the second, so choosing
    // kRadioA2 clears kRadioA1 but not kRadioB2.
    static const DialogTemplate plain{
        900,
        "层测试 layer test",
        200,
        120,
        "Trebuchet MS",
        9,
        frame::kCaption | frame::kSystemMenu,
        {
            {kButton, K::PushButton, "按钮", 10, 10, 40, 14, s::kTabStop},
            {kEditA, K::EditBox, "", 60, 10, 40, 12, kEdit},
            {kEditB, K::EditBox, "", 110, 10, 40, 12, kEdit},
            {kCentredEdit, K::EditBox, "", 160, 10, 30, 12, kEdit | s::kCentre},
            {kCombo, K::ComboBox, "", 10, 30, 50, 40, s::kTabStop | s::kSort | s::kVScroll},
            {kCheck, K::CheckBox, "检查", 70, 30, 40, 10, s::kTabStop},
            {-1, K::Label, "组一", 10, 50, 20, 8, s::kGroup},
            {kRadioA1, K::RadioButton, "甲一", 40, 50, 30, 8, 0},
            {kRadioA2, K::RadioButton, "甲二", 80, 50, 30, 8, 0},
            {kRadioB1, K::RadioButton, "乙一", 40, 60, 30, 8, s::kGroup},
            {kRadioB2, K::RadioButton, "乙二", 80, 60, 30, 8, 0},
            {kPlainLabel, K::Label, "普通", 10, 75, 30, 8, 0},
            {kNotifyLabel, K::Label, "提示", 50, 75, 30, 8, s::kNotify},
            {kTwoLineLabel, K::Label, "两行\r\n 文字", 90, 75, 40, 18, s::kCentre},
            {kOtherButton, K::PushButton, "另一", 140, 30, 40, 14, s::kTabStop},
            {kGroup, K::GroupBox, "框", 5, 45, 120, 28, 0},
            {kProgress, K::ProgressBar, "", 10, 100, 120, 10, 0},
        }};
    // A copy with the button added at the end keeps the order and places of the other controls the
    // same in both forms.
    static const DialogTemplate withDefault = [] {
        DialogTemplate t = plain;
        t.controls.push_back({kIdOk, ControlKind::DefPushButton, "确定", 140, 100, 50, 14, s::kTabStop});
        return t;
    }();
    return withDefaultButton ? withDefault : plain;
}

class LayerTestDialog : public Dialog {
  public:
    explicit LayerTestDialog(bool withDefaultButton = false) : Dialog(LayerTestTemplate(withDefaultButton)) {
        // Bound in the opposite order to the template, so binding order and control order differ.
        BindText(kEditB, second);
        BindText(kEditA, first);
        AddMessage(kButton, Event::Click, [this] { events.push_back("click button"); });
        AddMessage(kCheck, Event::Click, [this] { events.push_back("click check"); });
        AddMessage(kEditA, Event::SetFocus, [this] { events.push_back("focus a"); });
    }

    std::string first = "eins";
    std::string second = "zwei";
    std::vector<std::string> events;
    int okCalls = 0;
    int cancelCalls = 0;
    std::vector<int> ticks;
    std::function<void(int)> onTick;

    void OnOK() override {
        ++okCalls;
        Dialog::OnOK();
    }
    void OnCancel() override {
        ++cancelCalls;
        Dialog::OnCancel();
    }
    void OnTimer(int timerId) override {
        // Recorded before the callback runs, so onTick already finds its own tick in the list.
        ticks.push_back(timerId);
        if (onTick)
            onTick(timerId);
    }
    std::optional<std::string> ToolTipText(int controlId) override {
        if (controlId == kEditB)
            return std::nullopt;
        return "tip " + std::to_string(controlId);
    }
};

} // namespace vexlor::ui::test

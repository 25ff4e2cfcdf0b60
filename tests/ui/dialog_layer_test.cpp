// The window layer through its real widgets: placement, controls by ID, groups, data exchange, the
// message table, keys and tool tips.
#include "tests/ui/layer_test_dialog.h"
#include "ui/event_loop.h"
#include "ui/message_box.h"
#include "ui/progress_bar.h"
#include "ui/test_input.h"

#include <gtest/gtest.h>

namespace vexlor::ui::test {
namespace {

class LayerTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dialog.Create()); }
    void TearDown() override { dialog.DestroyWindow(); }
    LayerTestDialog dialog;
};

TEST_F(LayerTest, PlacesControlsByDialogUnitsOfTheFont) {
    const PixelRect base = BaseUnits(dialog);
    ASSERT_GT(base.width, 0);
    ASSERT_GT(base.height, 0);
    // x * width / 4 and y * height / 8, edges rounded one by one.
    const auto map = [](int v, int unit, int div) { return (v * unit + div / 2) / div; };
    const PixelRect edit = Geometry(dialog, kEditA);
    EXPECT_EQ(edit.x, map(60, base.width, 4));
    EXPECT_EQ(edit.y, map(10, base.height, 8));
    EXPECT_EQ(edit.width, map(100, base.width, 4) - map(60, base.width, 4));
    EXPECT_EQ(edit.height, map(22, base.height, 8) - map(10, base.height, 8));
    const PixelRect label = Geometry(dialog, kTwoLineLabel);
    EXPECT_EQ(label.x, map(90, base.width, 4));
    EXPECT_EQ(label.height, map(93, base.height, 8) - map(75, base.height, 8));
}

TEST_F(LayerTest, FontRendersChineseAndNoCaptionIsCut) {
    EXPECT_FALSE(FontFamily(dialog).empty());
    EXPECT_TRUE(FontCovers(dialog, "层测试按钮检查组一甲乙普通提示两行文字框确定"));
    EXPECT_EQ(ClippedCaptions(dialog), std::vector<std::string>{});
    EXPECT_EQ(MisplacedControls(dialog), std::vector<std::string>{});
}

TEST_F(LayerTest, ItemTextsByIdIncludingLineBreaks) {
    EXPECT_EQ(dialog.GetWindowText(), "层测试 layer test");
    EXPECT_EQ(dialog.GetDlgItemText(kButton), "按钮");
    EXPECT_EQ(dialog.GetDlgItemText(kTwoLineLabel), "两行\r\n 文字");
    dialog.SetDlgItemText(kPlainLabel, "新 text");
    EXPECT_EQ(dialog.GetDlgItemText(kPlainLabel), "新 text");
    dialog.SetDlgItemText(kButton, "关闭");
    EXPECT_EQ(dialog.GetDlgItemText(kButton), "关闭");
    EXPECT_EQ(dialog.GetDlgItemText(9999), "");
    EXPECT_FALSE(dialog.HasDlgItem(9999));
}

TEST_F(LayerTest, EnableAndCheckState) {
    dialog.EnableDlgItem(kButton, false);
    EXPECT_FALSE(dialog.IsDlgItemEnabled(kButton));
    Click(dialog, kButton); // a disabled button takes no click
    EXPECT_TRUE(dialog.events.empty());
    dialog.EnableDlgItem(kButton, true);
    Click(dialog, kButton);
    EXPECT_EQ(dialog.events, std::vector<std::string>{"click button"});

    EXPECT_EQ(dialog.IsDlgButtonChecked(kCheck), kUnchecked);
    Click(dialog, kCheck);
    EXPECT_EQ(dialog.IsDlgButtonChecked(kCheck), kChecked);
    dialog.CheckDlgButton(kCheck, kUnchecked);
    EXPECT_EQ(dialog.IsDlgButtonChecked(kCheck), kUnchecked);
}

TEST_F(LayerTest, RadioButtonsExcludeEachOtherWithinTheirGroupOnly) {
    for (int id : {kRadioA1, kRadioA2, kRadioB1, kRadioB2})
        EXPECT_EQ(dialog.IsDlgButtonChecked(id), kUnchecked) << id;
    Click(dialog, kRadioA1);
    Click(dialog, kRadioB2);
    EXPECT_EQ(dialog.IsDlgButtonChecked(kRadioA1), kChecked);
    EXPECT_EQ(dialog.IsDlgButtonChecked(kRadioB2), kChecked);
    Click(dialog, kRadioA2);
    EXPECT_EQ(dialog.IsDlgButtonChecked(kRadioA1), kUnchecked);
    EXPECT_EQ(dialog.IsDlgButtonChecked(kRadioA2), kChecked);
    EXPECT_EQ(dialog.IsDlgButtonChecked(kRadioB2), kChecked);
    Click(dialog, kRadioA2); // a second click leaves it checked
    EXPECT_EQ(dialog.IsDlgButtonChecked(kRadioA2), kChecked);
    // Setting the state changes that button only; unchecking works on a grouped radio button too.
    dialog.CheckDlgButton(kRadioB2, kUnchecked);
    EXPECT_EQ(dialog.IsDlgButtonChecked(kRadioB2), kUnchecked);
    dialog.CheckDlgButton(kRadioB1, kChecked);
    EXPECT_EQ(dialog.IsDlgButtonChecked(kRadioB1), kChecked);
    EXPECT_EQ(dialog.IsDlgButtonChecked(kRadioA2), kChecked);
}

TEST_F(LayerTest, ComboInsertAtPositionSelectAndType) {
    EXPECT_EQ(dialog.ComboInsertString(kCombo, 0, "COM2"), 0);
    EXPECT_EQ(dialog.ComboInsertString(kCombo, 0, "COM1"), 0);
    EXPECT_EQ(dialog.ComboInsertString(kCombo, -1, "COM10"), 2);
    EXPECT_EQ(dialog.ComboInsertString(kCombo, 7, "x"), -1);
    ASSERT_EQ(dialog.ComboGetCount(kCombo), 3);
    EXPECT_EQ(dialog.ComboGetLBText(kCombo, 0), "COM1");
    EXPECT_EQ(dialog.ComboGetLBText(kCombo, 1), "COM2"); // inserted, not sorted
    EXPECT_EQ(dialog.ComboGetCurSel(kCombo), -1);

    EXPECT_EQ(dialog.ComboSetCurSel(kCombo, 1), 1);
    EXPECT_EQ(dialog.GetDlgItemText(kCombo), "COM2");
    EXPECT_EQ(dialog.ComboSetCurSel(kCombo, 3), -1); // past the list: no selection, empty field
    EXPECT_EQ(dialog.ComboGetCurSel(kCombo), -1);
    EXPECT_EQ(dialog.GetDlgItemText(kCombo), "");

    Type(dialog, kCombo, "com1"); // the first entry that starts with the text, ignoring case
    EXPECT_EQ(dialog.GetDlgItemText(kCombo), "com1");
    EXPECT_EQ(dialog.ComboGetCurSel(kCombo), 0);
    Type(dialog, kCombo, "/dev/pts/9");
    EXPECT_EQ(dialog.GetDlgItemText(kCombo), "/dev/pts/9");
    EXPECT_EQ(dialog.ComboGetCurSel(kCombo), -1);
    EXPECT_EQ(dialog.ComboGetCount(kCombo), 3); // typing adds no entry

    Choose(dialog, kCombo, 2);
    EXPECT_EQ(dialog.ComboGetCurSel(kCombo), 2);
    EXPECT_EQ(dialog.GetDlgItemText(kCombo), "COM10");
}

TEST_F(LayerTest, DataExchangeBothWaysInBindingOrder) {
    // OnInitDialog showed the members.
    EXPECT_EQ(dialog.GetDlgItemText(kEditA), "eins");
    EXPECT_EQ(dialog.GetDlgItemText(kEditB), "zwei");
    Type(dialog, kEditA, "一");
    Type(dialog, kEditB, "二 two");
    EXPECT_EQ(dialog.first, "eins");
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.first, "一");
    EXPECT_EQ(dialog.second, "二 two");
    dialog.first = "drei";
    ASSERT_TRUE(dialog.UpdateData(false));
    EXPECT_EQ(dialog.GetDlgItemText(kEditA), "drei");
}

TEST_F(LayerTest, FocusNotificationAndTabOrder) {
    Focus(dialog, kEditB);
    EXPECT_TRUE(dialog.events.empty());
    Focus(dialog, kEditA);
    EXPECT_EQ(dialog.events, std::vector<std::string>{"focus a"});
    EXPECT_EQ(dialog.GetFocusedItemId(), kEditA);
    // Tab follows the template order.
    Press(dialog, Key::Tab);
    EXPECT_EQ(dialog.GetFocusedItemId(), kEditB);
    Press(dialog, Key::Tab);
    EXPECT_EQ(dialog.GetFocusedItemId(), kCentredEdit);
}

TEST_F(LayerTest, ToolTipsAskTheDialogByControlId) {
    EXPECT_EQ(HoverToolTip(dialog, kButton), std::optional<std::string>("tip 120"));
    EXPECT_EQ(HoverToolTip(dialog, kNotifyLabel), std::optional<std::string>("tip 151"));
    EXPECT_EQ(HoverToolTip(dialog, kEditB), std::nullopt); // the dialog gives no text
    // A label without notify lets the mouse through, so it has no tip of its own.
    EXPECT_EQ(HoverToolTip(dialog, kPlainLabel), std::nullopt);
}

TEST_F(LayerTest, ProgressBarKeepsItsPositionInsideItsRange) {
    EXPECT_EQ(ProgressGetRange(dialog, kProgress), 100);
    EXPECT_EQ(ProgressGetPos(dialog, kProgress), 0);
    ProgressSetRange(dialog, kProgress, 1235); // the probes of a default scan
    ProgressSetPos(dialog, kProgress, 618);
    EXPECT_EQ(ProgressGetPos(dialog, kProgress), 618);
    ProgressSetPos(dialog, kProgress, 5000);
    EXPECT_EQ(ProgressGetPos(dialog, kProgress), 1235);
    ProgressSetPos(dialog, kProgress, -3);
    EXPECT_EQ(ProgressGetPos(dialog, kProgress), 0);
    ProgressSetPos(dialog, kProgress, 40);
    ProgressSetRange(dialog, kProgress, 10); // a shorter range takes the position along
    EXPECT_EQ(ProgressGetPos(dialog, kProgress), 10);
    ProgressSetRange(dialog, kProgress, 0); // no work to show is a range of one
    EXPECT_EQ(ProgressGetRange(dialog, kProgress), 1);
    // Another control, or an unknown ID, is no bar.
    ProgressSetPos(dialog, kEditA, 5);
    EXPECT_EQ(dialog.GetDlgItemText(kEditA), "eins");
    EXPECT_EQ(ProgressGetPos(dialog, kButton), 0);
    EXPECT_EQ(ProgressGetRange(dialog, 9999), 0);
}

TEST_F(LayerTest, IconOfOurOwn) {
    EXPECT_FALSE(LoadIcon(5));
    const IconHandle icon = LoadIcon(kAppIconId);
    ASSERT_TRUE(icon);
    dialog.SetIcon(icon, true);
    EXPECT_TRUE(HasWindowIcon(dialog));
}

// Keys and the close box on a modal run: what ends the dialog, and with which result.
struct KeyCase {
    const char *name;
    bool withDefaultButton;
    int focusId;
    Key key; // Enter or Escape; Tab stands for the close box here
    int result;
    int okCalls;
    int cancelCalls;
    const char *event;
};

class ModalKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ModalKeyTest, EndsTheDialogAsThePlatformDoes) {
    const KeyCase &c = GetParam();
    LayerTestDialog dialog(c.withDefaultButton);
    PostTask([&] {
        Type(dialog, kEditA, "typed");
        if (c.key == Key::Tab)
            CloseBox(dialog);
        else
            Press(dialog, c.key, c.focusId);
        // A key that ended nothing: leave through the close box.
        if (dialog.okCalls + dialog.cancelCalls == 0)
            CloseBox(dialog);
    });
    const int result = dialog.DoModal();
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(dialog.okCalls, c.okCalls);
    EXPECT_EQ(dialog.cancelCalls, c.cancelCalls);
    EXPECT_FALSE(dialog.IsWindowCreated());
    // OnOK takes the edit boxes into the members first; cancel does not.
    EXPECT_EQ(dialog.first, c.okCalls > 0 ? "typed" : "eins");
    if (c.event) {
        ASSERT_FALSE(dialog.events.empty());
        EXPECT_EQ(dialog.events.back(), c.event);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ModalKeyTest,
    ::testing::Values(
        KeyCase{"EnterInEditIsOk", false, kEditA, Key::Enter, kIdOk, 1, 0, nullptr},
        KeyCase{"EnterInComboIsOk", false, kCombo, Key::Enter, kIdOk, 1, 0, nullptr},
        KeyCase{"EnterOnCheckBoxIsOk", false, kCheck, Key::Enter, kIdOk, 1, 0, nullptr},
        KeyCase{"EnterWithDefaultButtonPressesIt", true, kEditA, Key::Enter, kIdOk, 1, 0, nullptr},
        KeyCase{"EnterOnPushButtonPressesIt", false, kButton, Key::Enter, kIdCancel, 0, 1, "click button"},
        KeyCase{"EscapeCancels", false, kEditA, Key::Escape, kIdCancel, 0, 1, nullptr},
        KeyCase{"CloseBoxCancels", false, kEditA, Key::Tab, kIdCancel, 0, 1, nullptr}),
    [](const ::testing::TestParamInfo<KeyCase> &p) { return std::string(p.param.name); });

} // namespace
} // namespace vexlor::ui::test

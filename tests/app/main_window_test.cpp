// The main window as it starts, its field help, and how it ends.
#include "app/main_dialog_ids.h"
#include "tests/app/main_window_fixture.h"
#include "ui/event_loop.h"
#include "ui/test_input.h"

namespace vexlor::app::test {
namespace {

using ui::test::Focus;
using ui::test::HoverToolTip;
using ui::test::Key;
using ui::test::Press;
using ui::test::Type;

// The fourteen edit boxes checked by StartState. All start empty except kIdCommAddr, which starts
// as "1".
constexpr int kBoundEdits[] = {kIdCommAddr,  kIdDeviceAddr,   kIdIndexer,        kIdDropRatio, kIdRunRpm,
                               kIdHomeRpm,   kIdHomeMaxSteps, kIdSwitchOffSteps, kIdTargetPos, kIdMoveSteps,
                               kIdDriveBaud, kIdNewRpm,       kIdStaticCurrent,  kIdDropRpm};

class MainWindowTest : public MainWindowFixture {};

// No config.ini has been written to the scratch folder, so the port and baud rate seen here are
// the window's own defaults.
TEST_F(MainWindowTest, StartState) {
    Start();
    CMyVexlorToolDlg &d = *dialog;
    EXPECT_EQ(d.GetWindowText(), "RS485-ModbusRTU闭环步进(Ver2.00)");
    // Slots count from 0, so -1 stands for no port.
    EXPECT_EQ(d.m_nPortSlot, -1);
    EXPECT_FALSE(d.m_bPolling);
    EXPECT_EQ(d.m_nIndexer, 0);

    // The count is asserted before the loop so that no entry past the end is asked for.
    ASSERT_EQ(d.ComboGetCount(kIdPortCombo), 30);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(d.ComboGetLBText(kIdPortCombo, i), "COM" + std::to_string(i + 1));
    EXPECT_EQ(d.ComboGetCurSel(kIdPortCombo), 0);
    EXPECT_EQ(d.GetDlgItemText(kIdPortCombo), "COM1");
    const std::vector<std::string> rates{"2400", "4800", "9600", "19200", "38400", "115200"};
    ASSERT_EQ(d.ComboGetCount(kIdBaudCombo), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(d.ComboGetLBText(kIdBaudCombo, i), rates[static_cast<std::size_t>(i)]);
    EXPECT_EQ(d.GetDlgItemText(kIdBaudCombo), "9600");

    EXPECT_EQ(d.GetDlgItemText(kIdCommAddr), "1");
    for (int id : kBoundEdits) {
        if (id != kIdCommAddr) {
            EXPECT_EQ(d.GetDlgItemText(id), "") << id;
        }
    }

    EXPECT_EQ(d.GetDlgItemText(kIdOpenClose), "打开");
    // With no port open these three buttons are disabled, while the motion commands below stay
    // enabled.
    for (int id : {kIdReadParams, kIdSaveParams, kIdLoadDefaults})
        EXPECT_FALSE(d.IsDlgItemEnabled(id)) << id;
    for (int id : {kIdHome, kIdStop, kIdPosition, kIdForward, kIdReverse, kIdChangeSpeed, kIdSendModbusCmd,
                   kIdOpenClose, kIdPortCombo, kIdBaudCombo, kIdExit})
        EXPECT_TRUE(d.IsDlgItemEnabled(id)) << id;
    // Neither button of a radio pair is chosen at the start, so the window does not suggest a
    // trigger level.
    for (int id : {kIdUpHigh, kIdUpLow, kIdZeroHigh, kIdZeroLow, kIdDwHigh, kIdDwLow, kIdReverseDirection,
                   kIdHoldWhenStopped, kIdHomingDwError, kIdHomingUpError, kIdPolling})
        EXPECT_EQ(d.IsDlgButtonChecked(id), ui::kUnchecked) << id;
    EXPECT_EQ(d.GetDlgItemText(kIdReceiveLine), "接收码:");
    EXPECT_EQ(d.GetDlgItemText(kIdSendLine), "发送码:");
    EXPECT_EQ(d.GetDlgItemText(kIdObjectRpmLine), "ObjectRpm：");
    EXPECT_FALSE(d.IsTimerRunning(kStatusTimerId));
    EXPECT_TRUE(ui::test::HasWindowIcon(d));
}

TEST_F(MainWindowTest, EveryCaptionRendersAndFits) {
    Start();
    // Captions are joined so that one call checks the font for every character used.
    std::string all;
    for (const ui::ControlTemplate &c : dialog->Template().controls)
        all += c.caption;
    EXPECT_TRUE(ui::test::FontCovers(*dialog, all + dialog->GetWindowText()));
    EXPECT_EQ(ui::test::ClippedCaptions(*dialog), std::vector<std::string>{});
    EXPECT_EQ(ui::test::MisplacedControls(*dialog), std::vector<std::string>{});
    EXPECT_EQ(ui::test::FontFamily(*dialog), "DejaVu Sans");
    // The window is the template's size in dialog units.
    const ui::test::PixelRect base = ui::test::BaseUnits(*dialog);
    const ui::test::PixelRect exit = ui::test::Geometry(*dialog, kIdExit);
    // A horizontal dialog unit is a quarter of the base width and a vertical one an eighth of the
    // base height. Adding 2 and 4 rounds to the nearest pixel: with a base of 7 by 13, x is 2102 /
    // 4 = 525 and y is 2851 / 8 = 356.
    EXPECT_EQ(exit.x, (300 * base.width + 2) / 4);
    EXPECT_EQ(exit.y, (219 * base.height + 4) / 8);
}

TEST_F(MainWindowTest, ThreeIndependentRadioPairs) {
    Start();
    CMyVexlorToolDlg &d = *dialog;
    ui::test::Click(d, kIdUpHigh);
    ui::test::Click(d, kIdZeroLow);
    ui::test::Click(d, kIdDwHigh);
    // The second click in the Up pair comes after the other pairs are set. It may clear only
    // kIdUpHigh; if the pairs shared a group, the Zero and Dw choices would be lost here.
    ui::test::Click(d, kIdUpLow);
    EXPECT_EQ(d.IsDlgButtonChecked(kIdUpHigh), ui::kUnchecked);
    EXPECT_EQ(d.IsDlgButtonChecked(kIdUpLow), ui::kChecked);
    EXPECT_EQ(d.IsDlgButtonChecked(kIdZeroLow), ui::kChecked);
    EXPECT_EQ(d.IsDlgButtonChecked(kIdDwHigh), ui::kChecked);
    ui::test::Click(d, kIdDwLow);
    EXPECT_EQ(d.IsDlgButtonChecked(kIdDwHigh), ui::kUnchecked);
    EXPECT_EQ(d.IsDlgButtonChecked(kIdUpLow), ui::kChecked);
    EXPECT_EQ(d.IsDlgButtonChecked(kIdZeroLow), ui::kChecked);
}

// One control and its expected tip. The ID also forms the test's name, so an ID may appear only
// once in the list.
struct TipCase {
    int id;
    const char *tip; // nullptr: no tip
};

// Checks both ways to a tip, by hovering and by asking the dialog directly, against the same
// expected text.
class ToolTipTest : public MainWindowFixture, public ::testing::WithParamInterface<TipCase> {};

TEST_P(ToolTipTest, ResolvedByControlId) {
    Start();
    const TipCase &c = GetParam();
    const std::optional<std::string> expected = c.tip ? std::optional<std::string>(c.tip) : std::nullopt;
    // The mouse resting on the control, and a request naming the control by its ID.
    EXPECT_EQ(HoverToolTip(*dialog, c.id), expected);
    // The marker tells a pointer set to null from one left alone: a control without a tip still
    // answers true and must set text to null.
    const char *text = "untouched";
    EXPECT_TRUE(dialog->OnToolTipNeedText(c.id, text));
    // A null pointer is turned into nullopt first, since a std::string cannot be built from null.
    EXPECT_EQ(text == nullptr ? std::nullopt : std::optional<std::string>(text), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Tips, ToolTipTest,
    ::testing::Values(
        TipCase{kIdReverseDirection,
                "方向反置:让电机当前的运行方向相反,目的是保持所有电机线一致接法,软件调整电机方向"},
        TipCase{kIdHoldWhenStopped, "空闲使能:电机不运动的时候，是否锁机"},
        TipCase{kIdZeroHigh, "高电平触发:PNP零点信号高电平触发"},
        TipCase{kIdZeroLow, "低电平触发:PNP零点信号低电平触发"},
        TipCase{kIdChangeSpeed, "变速rpm:当前电机运行时，改变新的速度运行;按电机步距角1.8°计算的"},
        TipCase{kIdRunRpmLabel, "默认运行速度"}, TipCase{kIdHomeRpmLabel, "找零速度:找零位开关用的速度"},
        TipCase{kIdSwitchOffStepsLabel, "脱落步数:当复位的时候，另外开关信号有效,往正方向走的步数,如果走完，"
                                        "还发现光电开关信号有效，则报错"},
        TipCase{kIdRunRpm, nullptr}, TipCase{kIdHomeRpm, nullptr}, TipCase{kIdSwitchOffSteps, nullptr},
        TipCase{kIdHome, nullptr}, TipCase{kIdUpHigh, nullptr}, TipCase{kIdDropRatioLabel, nullptr},
        TipCase{kIdPortCombo, nullptr}),
    [](const ::testing::TestParamInfo<TipCase> &p) { return "Id" + std::to_string(p.param.id); });

// Unlike a control without a tip, ID 0 is refused: the call returns false and does not touch the
// pointer.
TEST_F(MainWindowTest, ToolTipRequestForIdZeroIsLeftUnanswered) {
    Start();
    const char *text = "untouched";
    EXPECT_FALSE(dialog->OnToolTipNeedText(0, text));
    EXPECT_STREQ(text, "untouched");
}

// Texts for the two boxes, and whether focus entering the homing speed box then empties the send
// line.
struct HomingFocusCase {
    const char *name;
    const char *indexer;
    const char *homeRpm;
    bool clears;
};

class HomingFocusTest : public MainWindowFixture, public ::testing::WithParamInterface<HomingFocusCase> {};

TEST_P(HomingFocusTest, FocusIntoHomingSpeedBox) {
    Start();
    const HomingFocusCase &c = GetParam();
    dialog->SetDlgItemText(kIdIndexer, c.indexer);
    dialog->SetDlgItemText(kIdHomeRpm, c.homeRpm);
    dialog->SetDlgItemText(kIdSendLine, "发送码: 01 03 0b b8");
    // Focus is put elsewhere first so that the next call is a real move into the homing speed box.
    // The send line is already filled by then, so an empty one afterwards shows that it was
    // cleared.
    Focus(*dialog, kIdCommAddr);
    Focus(*dialog, kIdHomeRpm);
    EXPECT_EQ(dialog->m_strIndexer, c.indexer); // the boxes went into the members first
    EXPECT_EQ(dialog->m_strHomeRpm, c.homeRpm);
    EXPECT_EQ(dialog->GetDlgItemText(kIdSendLine), c.clears ? "" : "发送码: 01 03 0b b8");
}

// The line is cleared when the subdivision is accepted and the speed is not zero. 1, 8, 16 and 256
// are accepted; 3, -16, 512 and an empty box are not. " 8x" counts as 8, since the leading blank
// and the trailing text are ignored, and 0.5 passes, so the speed is not cut to a whole number.
INSTANTIATE_TEST_SUITE_P(Cases, HomingFocusTest,
                         ::testing::Values(HomingFocusCase{"Sixteen", "16", "60", true},
                                           HomingFocusCase{"TwoFiftySix", "256", "60", true},
                                           HomingFocusCase{"OneHalfRpm", "1", "0.5", true},
                                           HomingFocusCase{"BlanksAndTrailingText", " 8x", "1e1", true},
                                           HomingFocusCase{"SpeedZero", "16", "0", false},
                                           HomingFocusCase{"SpeedEmpty", "16", "", false},
                                           HomingFocusCase{"SubdivisionThree", "3", "60", false},
                                           HomingFocusCase{"SubdivisionEmpty", "", "60", false},
                                           HomingFocusCase{"SubdivisionNegative", "-16", "60", false},
                                           HomingFocusCase{"SubdivisionTooLarge", "512", "60", false}),
                         [](const ::testing::TestParamInfo<HomingFocusCase> &p) { return p.param.name; });

// The same values that clear the send line from the homing speed box leave it alone here; only the
// members are updated.
TEST_F(MainWindowTest, FocusIntoRunSpeedBoxOnlyTakesTheTexts) {
    Start();
    dialog->SetDlgItemText(kIdIndexer, "16");
    dialog->SetDlgItemText(kIdRunRpm, "60");
    dialog->SetDlgItemText(kIdSendLine, "发送码: 01");
    Focus(*dialog, kIdCommAddr);
    Focus(*dialog, kIdRunRpm);
    EXPECT_EQ(dialog->m_strRunRpm, "60");
    EXPECT_EQ(dialog->GetDlgItemText(kIdSendLine), "发送码: 01");
    EXPECT_EQ(dialog->GetDlgItemText(kIdRunRpm), "60");
}

// A line can be made with no port open. Its slot is then -1, but its echo functions still write to
// the labels.
TEST_F(MainWindowTest, ModbusLineEchoesIntoTheTwoLabels) {
    Start();
    const ModbusLine line = dialog->MakeModbusLine();
    EXPECT_EQ(line.slot, -1);
    line.echo.Send("发送码: 01 03");
    line.echo.Receive("返回03[7]: 01 03 02");
    EXPECT_EQ(dialog->GetDlgItemText(kIdSendLine), "发送码: 01 03");
    EXPECT_EQ(dialog->GetDlgItemText(kIdReceiveLine), "返回03[7]: 01 03 02");
}

// How a modal run of the main window ends.
struct EndCase {
    const char *name;
    // Control that has the focus when the key is pressed; the close box and exit button cases do
    // not use it.
    int focusId;
    int action; // 0 Enter, 1 Escape, 2 close box, 3 exit button
    // Value DoModal must return. kIdOk also means that the typed texts are expected in the
    // members.
    int result;
};

class EndTest : public MainWindowFixture, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndTest, EndsTheProgram) {
    const EndCase &c = GetParam();
    // A dialog of its own rather than the fixture's, because DoModal creates the window itself and
    // Start would have created it already.
    CMyVexlorToolDlg d;
    // Queued before DoModal, which returns only when the window ends; the task runs inside its
    // event loop, when the controls exist.
    ui::PostTask([&] {
        // Both boxes start empty, so the typed texts show afterwards whether they were copied into
        // the members.
        Type(d, kIdDeviceAddr, "12");
        Type(d, kIdNewRpm, "300");
        switch (c.action) {
        case 0:
            Press(d, Key::Enter, c.focusId);
            break;
        case 1:
            Press(d, Key::Escape, c.focusId);
            break;
        case 2:
            ui::test::CloseBox(d);
            break;
        default:
            ui::test::Click(d, kIdExit);
            break;
        }
    });
    EXPECT_EQ(d.DoModal(), c.result);
    const bool ok = c.result == ui::kIdOk;
    // Enter copies the boxes into the members before the window closes.
    EXPECT_EQ(d.m_strDeviceAddr, ok ? "12" : "");
    EXPECT_EQ(d.m_strNewRpm, ok ? "300" : "");
    // The same for every ending, because the box and the member both start as "1" and nothing is
    // typed there.
    EXPECT_EQ(d.m_strCommAddr, "1");
    EXPECT_FALSE(d.IsWindowCreated());
}

// Enter ends with kIdOk from an edit box and from the port combo alike; the other three ways end
// with kIdCancel and drop the typed texts.
INSTANTIATE_TEST_SUITE_P(Cases, EndTest,
                         ::testing::Values(EndCase{"EnterInDeviceAddress", kIdDeviceAddr, 0, ui::kIdOk},
                                           EndCase{"EnterInCommAddress", kIdCommAddr, 0, ui::kIdOk},
                                           EndCase{"EnterInPortBox", kIdPortCombo, 0, ui::kIdOk},
                                           EndCase{"Escape", kIdDeviceAddr, 1, ui::kIdCancel},
                                           EndCase{"CloseBox", kIdDeviceAddr, 2, ui::kIdCancel},
                                           EndCase{"ExitButton", kIdDeviceAddr, 3, ui::kIdCancel}),
                         [](const ::testing::TestParamInfo<EndCase> &p) { return p.param.name; });

} // namespace
} // namespace vexlor::app::test

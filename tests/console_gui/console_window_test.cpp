// The console's window: built from template 134, opened modally by button 1048 of the main window,
// its texts kept between openings, and the ways it closes.
#include "tests/console_gui/console_fixture.h"

#include <algorithm>

#include "tests/support/frames.h"
#include "tests/support/sim_process.h"
#include "ui/event_loop.h"
#include "ui/test_input.h"

namespace vexlor::app::test {
namespace {

using ui::test::Click;
using ui::test::Key;
using ui::test::Press;
using ui::test::Type;
using vexlor::test::WithCrc;

// The edit boxes whose initial text is checked at the first opening.
constexpr int kConsoleEdits[] = {cid::kRegAddr,      cid::kRegCount,     cid::kCommAddr, cid::kWriteValue,
                                 cid::kWrite32Value, cid::kWrite16Value, cid::kHex32,    cid::kFloat};

class ConsoleWindowTest : public ConsoleFixture {};

TEST_F(ConsoleWindowTest, EveryControlStandsWhereTheTemplatePutsItAndFits) {
    Start();
    ShowConsole();
    CDebugModbusCmd &c = console();
    EXPECT_EQ(c.GetWindowText(), "Modbus调试指令");
    // Collects the title and the captions, so that one call can check the font against every
    // character they use.
    std::string all = c.GetWindowText();
    for (const ui::ControlTemplate &control : c.Template().controls) {
        all += control.caption;
        // Controls with ID -1 share that ID, so a lookup could not tell them apart.
        if (control.id != -1) {
            EXPECT_TRUE(c.HasDlgItem(control.id)) << control.id;
        }
    }
    EXPECT_EQ(ui::test::FontFamily(c), "DejaVu Sans");
    // Line breaks are no glyphs.
    all.erase(std::remove_if(all.begin(), all.end(), [](char ch) { return ch == '\r' || ch == '\n'; }),
              all.end());
    EXPECT_TRUE(ui::test::FontCovers(c, all));
    EXPECT_EQ(ui::test::ClippedCaptions(c), std::vector<std::string>{});
    EXPECT_EQ(ui::test::MisplacedControls(c), std::vector<std::string>{});
    // Template positions are in dialog units: a quarter of the base width across, an eighth of the
    // base height down. Adding 2 and 4, half of each divisor, rounds to the nearest pixel: with a
    // base height of 15, 138 x 15 = 2070, and (2070 + 4) / 8 gives 259 for the exact 258.75.
    const ui::test::PixelRect base = ui::test::BaseUnits(c);
    const ui::test::PixelRect exit = ui::test::Geometry(c, cid::kExit);
    EXPECT_EQ(exit.x, (252 * base.width + 2) / 4);
    EXPECT_EQ(exit.y, (138 * base.height + 4) / 8);
    EXPECT_EQ(c.GetDlgItemText(cid::kExit), "退出");
}

TEST_F(ConsoleWindowTest, TheTwoModesExcludeEachOther) {
    Start();
    ShowConsole();
    // Both buttons are read after each step, because checking only the clicked one would miss a
    // pair that can be on together.
    EXPECT_EQ(console().IsDlgButtonChecked(cid::kDecimalMode), ui::kChecked);
    EXPECT_EQ(console().IsDlgButtonChecked(cid::kFloatMode), ui::kUnchecked);
    Click(console(), cid::kFloatMode);
    EXPECT_EQ(console().IsDlgButtonChecked(cid::kDecimalMode), ui::kUnchecked);
    EXPECT_EQ(console().IsDlgButtonChecked(cid::kFloatMode), ui::kChecked);
    Click(console(), cid::kDecimalMode);
    EXPECT_EQ(console().IsDlgButtonChecked(cid::kDecimalMode), ui::kChecked);
    EXPECT_EQ(console().IsDlgButtonChecked(cid::kFloatMode), ui::kUnchecked);
}

// Button 1048 against the simulator: the first opening, a broadcast read that no drive answers, a read
// at address 1 echoed in the main window, Enter taking the fields, and a second opening.
TEST_F(ConsoleWindowTest, OpensFromButton1048AndKeepsItsTextsBetweenOpenings) {
    vexlor::test::SimProcess sim({"--state", scratch().File("flash.txt")});
    OpenMainOn(sim.devicePath());
    // The main window's own address differs from the 0 and 1 used in the console, so a request
    // built from the wrong box would show a 05.
    Type(*dialog, kIdCommAddr, "5");
    // Register 3020 is 0x0bcc; the two requests differ only in the address and the CRC.
    const std::string readAt0 = "发送码[03]:" + Hex(WithCrc({0x00, 0x03, 0x0b, 0xcc, 0x00, 0x01}));
    const std::string readAt1 = "发送码[03]:" + Hex(WithCrc({0x01, 0x03, 0x0b, 0xcc, 0x00, 0x01}));

    // The second argument is true because Enter closes the console from inside, and InConsole must
    // not press the close box as well.
    ASSERT_TRUE(InConsole(
        [&](CDebugModbusCmd &c) {
            EXPECT_EQ(c.GetWindowText(), "Modbus调试指令");
            // The first control in tab order, the exit button, has the focus once the window is active.
            EXPECT_TRUE(ui::ProcessEventsUntil([&] { return c.GetFocusedItemId() == cid::kExit; }, 2000))
                << c.GetFocusedItemId();
            // Only the address box starts with a text, the broadcast address "0".
            for (int id : kConsoleEdits)
                EXPECT_EQ(c.GetDlgItemText(id), id == cid::kCommAddr ? "0" : "") << id;
            EXPECT_EQ(c.IsDlgButtonChecked(cid::kDecimalMode), ui::kChecked);
            EXPECT_EQ(c.IsDlgButtonChecked(cid::kFloatMode), ui::kUnchecked);

            Type(c, cid::kRegAddr, "3020");
            Type(c, cid::kRegCount, "1");
            Click(c, cid::kRead03); // at the broadcast address: no reply
            EXPECT_EQ(SendLine(), readAt0);
            EXPECT_EQ(ReceiveLine(), "接收码:");

            Type(c, cid::kCommAddr, "1");
            Click(c, cid::kRead03);
            EXPECT_EQ(SendLine(), readAt1);
            // Only the start is compared, since the register's value is the simulator's. The
            // length 7 is three header bytes, two data bytes and two CRC bytes.
            EXPECT_EQ(ReceiveLine().rfind("返回码03[7]: 01 03 02 ", 0), 0u) << ReceiveLine();

            Type(c, cid::kHex32, "3f 80 00 00");
            // Leaves the mode changed, so that the second opening can show it back at decimal.
            Click(c, cid::kFloatMode);
            Press(c, Key::Enter, cid::kHex32);
        },
        true));
    EXPECT_EQ(dialog->m_strCommAddr, "5"); // the main window took its form before opening the console
    // The window is gone from here on, so the texts are read from the members that outlive it.
    EXPECT_FALSE(console().IsWindowCreated());
    EXPECT_EQ(console().m_strRegAddr, "3020");
    EXPECT_EQ(console().m_strCommAddr, "1");
    EXPECT_EQ(console().m_strHex32, "3f 80 00 00");

    ASSERT_TRUE(InConsole([&](CDebugModbusCmd &c) {
        EXPECT_EQ(c.GetDlgItemText(cid::kRegAddr), "3020");
        EXPECT_EQ(c.GetDlgItemText(cid::kRegCount), "1");
        EXPECT_EQ(c.GetDlgItemText(cid::kHex32), "3f 80 00 00");
        // The member held "1" after the first closing, yet the box shows "0": address and mode
        // start afresh at each opening, while the other boxes checked here are refilled from their
        // members.
        EXPECT_EQ(c.GetDlgItemText(cid::kCommAddr), "0");
        EXPECT_EQ(c.IsDlgButtonChecked(cid::kDecimalMode), ui::kChecked);
        EXPECT_EQ(c.IsDlgButtonChecked(cid::kFloatMode), ui::kUnchecked);
    }));
}

struct CloseCase {
    const char *name;
    int action; // 0 Enter in a field, 1 button 1, 2 Escape, 3 close box
    // Whether the texts typed after the last button press reach the members.
    bool takesText;
};

class ConsoleCloseTest : public ConsoleFixture, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ConsoleCloseTest, TakesTheTypedTextOnlyOnOk) {
    Start();
    ASSERT_TRUE(InConsole(
        [&](CDebugModbusCmd &c) {
            Type(c, cid::kRegAddr, "12");
            // Stores "12" as the text a cancelled closing must leave behind. Without this press
            // the member would still be empty, and the test could not tell keeping a text from
            // clearing it.
            Click(c, cid::kHexToFloat); // a press takes every field
            // Nothing is pressed between this typing and the closing action, so only the closing
            // itself can take "77" and "3".
            Type(c, cid::kRegAddr, "77");
            Type(c, cid::kWriteValue, "3");
            switch (GetParam().action) {
            case 0:
                Press(c, Key::Enter, cid::kWriteValue);
                break;
            case 1:
                Click(c, cid::kExit);
                break;
            case 2:
                Press(c, Key::Escape, cid::kWriteValue);
                break;
            default:
                ui::test::CloseBox(c);
                break;
            }
        },
        true));
    const bool ok = GetParam().takesText;
    EXPECT_EQ(console().m_strRegAddr, ok ? "77" : "12");
    // Empty after a cancel, because this box was still empty when the converter button took the
    // fields.
    EXPECT_EQ(console().m_strWriteValue, ok ? "3" : "");
    // Result of converting the empty hex box. The press stored it already, so it is the same for
    // all four ways of closing.
    EXPECT_EQ(console().m_strFloat, "0.00");
    EXPECT_FALSE(console().IsWindowCreated());
    EXPECT_TRUE(messages.empty());
}

// Enter and the exit button count as OK, Escape and the close box as cancel.
INSTANTIATE_TEST_SUITE_P(Cases, ConsoleCloseTest,
                         ::testing::Values(CloseCase{"EnterInAField", 0, true},
                                           CloseCase{"ExitButton", 1, true}, CloseCase{"Escape", 2, false},
                                           CloseCase{"CloseBox", 3, false}),
                         CaseName());

} // namespace
} // namespace vexlor::app::test

// The English window: every written text of both described windows has an English one, the shaped rows
// carry their numbers and bytes over, and the windows show them while the program keeps its own.
#include "app/debug_console_template.h"
#include "app/dialog_reporter.h"
#include "app/drives_window.h"
#include "app/display_language.h"
#include "app/field_help.h"
#include "app/main_dialog_ids.h"
#include "app/main_dialog_template.h"
#include "app/window_texts.h"
#include "drive/parameter_fields.h"
#include "serial/port_table.h"
#include "tests/app/main_window_fixture.h"
#include "ui/event_loop.h"
#include "ui/shown_text.h"
#include "ui/test_input.h"
#include "ui/test_window_view.h"

#include <string_view>

namespace vexlor::app::test {
namespace {

// Whether text holds a Chinese character (CJK symbols and ideographs, U+3000 to U+9FFF). The full-width
// colon of "ObjectRpm：" is a form of its own (U+FF1A), written so in the English texts as well.
bool HasChineseCharacters(std::string_view text) {
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        if ((b0 & 0xF0) != 0xE0)
            continue;
        const unsigned cp = ((b0 & 0x0Fu) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6) |
                            (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
        if (cp >= 0x3000 && cp <= 0x9FFF)
            return true;
    }
    return false;
}

TEST(WindowTextsTest, EveryCaptionAndTipOfBothWindowsHasAnEnglishText) {
    std::vector<std::string> written;
    for (const ui::DialogTemplate *t : {&MainDialogTemplate(), &DebugConsoleTemplate(), &DrivesTemplate()}) {
        written.emplace_back(t->caption);
        for (const ui::ControlTemplate &c : t->controls)
            written.emplace_back(c.caption ? c.caption : "");
    }
    for (int id = 1000; id < 1100; ++id)
        if (const char *tip = ToolTipTextFor(id))
            written.emplace_back(tip);
    for (const std::string &text : written) {
        if (!HasChineseCharacters(text))
            continue; // written in English already ("ObjectRpm：" keeps its full-width colon)
        const std::optional<std::string> english = EnglishText(text);
        ASSERT_TRUE(english.has_value()) << "no English for \"" << text << "\"";
        EXPECT_FALSE(HasChineseCharacters(*english)) << *english;
    }
}

TEST(WindowTextsTest, NoRowLeavesChineseInItsEnglish) {
    std::size_t count = 0;
    const WindowTextRow *rows = WindowTextRows(count);
    for (std::size_t i = 0; i < count; ++i)
        EXPECT_FALSE(HasChineseCharacters(rows[i].english)) << rows[i].english;
}

struct ShapeCase {
    const char *written;
    const char *english;
};

class ShapedTextTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapedTextTest, CarriesThePartsOver) {
    EXPECT_EQ(EnglishText(GetParam().written), std::optional<std::string>(GetParam().english));
}

INSTANTIATE_TEST_SUITE_P(
    EchoAndLabels, ShapedTextTest,
    ::testing::Values(
        ShapeCase{"发送功能码[03]: 01 03 0b b8 00 0a c6 0e", "Sent[03]: 01 03 0b b8 00 0a c6 0e"},
        ShapeCase{"返回03[25]: 01 03 14", "Received 03[25]: 01 03 14"},
        ShapeCase{"发送码[03]: 01 03 00 00 00 01 84 0a", "Sent[03]: 01 03 00 00 00 01 84 0a"},
        ShapeCase{"返回码03[7]: 01 03 02 00 2a 39 9b", "Received 03[7]: 01 03 02 00 2a 39 9b"},
        ShapeCase{"发送码[06]: 01 06 00 01 00 03 98 0b", "Sent[06]: 01 06 00 01 00 03 98 0b"},
        ShapeCase{"返回码06[8]: 01 06", "Received 06[8]: 01 06"},
        ShapeCase{"发送码16]: 01 10 00 64", "Sent[16]: 01 10 00 64"},
        ShapeCase{"返回码16[8]: 01 10", "Received 16[8]: 01 10"}, ShapeCase{"发送码[03]:", "Sent[03]:"},
        ShapeCase{"降电流:在0-300.0Rpm按扭矩曲线%70扭矩输出", "Reduced current: 70% torque at 0-300.0 Rpm"}));

TEST(WindowTextsTest, TextsOfNoRowStayAsTheyAre) {
    EXPECT_EQ(EnglishText("Current Pos:1000"), std::nullopt);
    EXPECT_EQ(EnglishText("Port open failed!"), std::nullopt);
    EXPECT_EQ(EnglishText("返回04[7]: 01"), std::nullopt);
    EXPECT_EQ(EnglishText("x发送码[03]: 01"), std::nullopt);
    EXPECT_EQ(EnglishText("降电流:在0-300.0Rpm"), std::nullopt);
    EXPECT_EQ(EnglishText(""), std::nullopt);
}

class EnglishWindowTest : public MainWindowFixture {
  protected:
    void StartEnglish() {
        WriteSettings("[Display]\r\nLanguage=en\r\n");
        Start();
    }
};

TEST_F(EnglishWindowTest, TheConsoleShowsEnglishAndItsCaptionsFit) {
    StartEnglish();
    CDebugModbusCmd &c = dialog->m_dlgDebug;
    ASSERT_TRUE(c.Create());
    EXPECT_EQ(c.GetWindowText(), "Modbus debug commands");
    EXPECT_EQ(ui::test::ShownItemText(c, console_ids::kRead03), "03 Read registers");
    EXPECT_EQ(ui::test::ClippedCaptions(c), std::vector<std::string>{});
    EXPECT_EQ(ui::test::MisplacedControls(c), std::vector<std::string>{});
    // A request of the console with no port open: the send line in English, the written text kept.
    ui::test::Type(c, console_ids::kCommAddr, "1");
    ui::test::Type(c, console_ids::kRegCount, "1");
    ui::test::Click(c, console_ids::kRead03);
    EXPECT_EQ(ui::test::ShownItemText(*dialog, kIdSendLine), "Sent[03]: 01 03 00 00 00 01 84 0a");
    EXPECT_EQ(dialog->GetDlgItemText(kIdSendLine), "发送码[03]: 01 03 00 00 00 01 84 0a");
    c.DestroyWindow();
}

TEST_F(EnglishWindowTest, ToolTipsAndMessageBoxesReadInEnglish) {
    StartEnglish();
    EXPECT_EQ(ui::test::HoverToolTip(*dialog, kIdHoldWhenStopped),
              "Idle enable: whether the motor is held while it does not move");
    EXPECT_EQ(ui::test::HoverToolTip(*dialog, kIdHomeRpm), std::nullopt);
    // Status lines and messages written in English stay as they are.
    ui::test::Type(*dialog, kIdPortCombo, "USB");
    ui::test::Click(*dialog, kIdOpenClose);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(ui::test::ShownItemText(*dialog, kIdOpenClose), "Open");
}

// Texts of the system beyond the templates: the port table's write error, and a refused field named
// by its English caption; the Chinese window keeps the written texts.
TEST_F(EnglishWindowTest, MessagesOfTheSystemReadInEnglish) {
    StartEnglish();
    EXPECT_EQ(ui::ShownText(kWriteErrorText), "Invalid handle: check that the serial port is open!");
    EXPECT_EQ(ui::test::HoverToolTip(*dialog, kIdStop),
              "Stop: F12 at any time; also sent at once while a read or a save runs");
    const ParameterField &homeRpm = FieldOfSaveStep(8);
    DialogReporter(*dialog, kIdReceiveLine).ShowRefusedText(homeRpm, "abc");
    EXPECT_EQ(messages, std::vector<std::string>{"Home[rpm]: \"abc\" is not a decimal number (digits with a "
                                                 "point, as 1.5). Nothing was written."});
    // A whole-number field names its bounds in both languages.
    const ParameterField &address = FieldOfSaveStep(1);
    DialogReporter(*dialog, kIdReceiveLine).ShowRefusedText(address, "256");
    EXPECT_EQ(messages.back(), "Address: \"256\" is not a whole number from 0 to 255. Nothing was written.");
    ShowLanguage(Language::Chinese);
    DialogReporter(*dialog, kIdReceiveLine).ShowRefusedText(address, "256");
    EXPECT_EQ(messages.back(), "设备地址: \"256\" 不是 0 到 255 之间的整数。未写入任何参数。");
    EXPECT_EQ(ui::ShownText(kWriteErrorText), kWriteErrorText);
}

TEST_F(EnglishWindowTest, EveryCaptionRendersAndFits) {
    StartEnglish();
    EXPECT_EQ(ui::test::ClippedCaptions(*dialog), std::vector<std::string>{});
    EXPECT_EQ(ui::test::MisplacedControls(*dialog), std::vector<std::string>{});
    std::string all = dialog->GetWindowText();
    for (const ui::ControlTemplate &c : dialog->Template().controls)
        all += ui::ShownText(c.caption ? c.caption : "");
    EXPECT_TRUE(ui::test::FontCovers(*dialog, all));
    EXPECT_FALSE(HasChineseCharacters(all)) << all;
}

} // namespace
} // namespace vexlor::app::test

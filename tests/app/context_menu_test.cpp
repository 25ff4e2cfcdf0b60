// The main window's context menu: how it is asked for, its items, the language switch kept in
// config.ini, and About.
#include "app/display_language.h"
#include "app/main_dialog_ids.h"
#include "common/version.h"
#include "tests/app/main_window_fixture.h"
#include "ui/popup_menu.h"
#include "ui/test_input.h"
#include "ui/test_window_view.h"

namespace vexlor::app::test {
namespace {

using ui::test::MenuRequest;
using ui::test::RequestContextMenu;
using ui::test::ShownItemText;

// A fixture whose menus are answered by choice (0: closed without a choice) and recorded.
class ContextMenuTest : public MainWindowFixture {
  protected:
    // The hook stands in for the real menu: it copies the offered items into menus and returns
    // choice as the picked command. It captures this, so it must be gone before the fixture is.
    void SetUp() override {
        MainWindowFixture::SetUp();
        ui::SetPopupMenuHook([this](const std::vector<ui::MenuItem> &items) {
            menus.push_back(items);
            return choice;
        });
    }
    void TearDown() override {
        // Cleared first, so that no menu opened while the window is torn down reaches this object.
        ui::SetPopupMenuHook({});
        MainWindowFixture::TearDown();
    }
    // Opens the menu with a right click on the background and chooses command.
    void Choose(int command) {
        // The hook reads choice while RequestContextMenu runs; setting it back to 0 makes a later
        // menu close unpicked unless a test asks for more.
        choice = command;
        RequestContextMenu(*dialog, MenuRequest::RightClick);
        choice = 0;
    }
    static std::vector<std::string> Texts(const std::vector<ui::MenuItem> &items) {
        std::vector<std::string> texts;
        for (const ui::MenuItem &item : items)
            texts.push_back(item.text);
        return texts;
    }

    int choice = 0;
    std::vector<std::vector<ui::MenuItem>> menus;
};

struct RequestCase {
    const char *name;
    MenuRequest request;
    int id;     // the control clicked or focused (0: the background)
    bool opens; // whether the window's menu opens (an edit box has a menu of its own)
};

class ContextMenuRequestTest : public ContextMenuTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(ContextMenuRequestTest, OpensTheWindowsMenu) {
    Start();
    const RequestCase &c = GetParam();
    // The two keys act on whatever has the focus, so the control is focused first; a right click
    // is aimed at its control by the id passed below.
    if (c.request != MenuRequest::RightClick && c.id != 0)
        ui::test::Focus(*dialog, c.id);
    RequestContextMenu(*dialog, c.request, c.request == MenuRequest::RightClick ? c.id : 0);
    if (!c.opens) {
        EXPECT_TRUE(menus.empty());
        return;
    }
    ASSERT_EQ(menus.size(), 1u);
    // The whole menu at start, in order. The first entry names the language to switch to, not the
    // one in use, hence English among Chinese items.
    EXPECT_EQ(Texts(menus[0]), (std::vector<std::string>{"English", "运行曲线(&T)…", "通信监视(&R)…",
                                                         "端口(&P)…", "保存参数到文件...", "从文件载入参数...",
                                                         "与文件比较...", "与驱动器比较", "保存前备份", "恢复备份...",
                                                         "本线路上的驱动器...", "关于(&A)…"}));
}

// Each way of asking is tried on a button; only the edit box case expects no menu from the window,
// since the box answers the key itself.
INSTANTIATE_TEST_SUITE_P(
    Requests, ContextMenuRequestTest,
    ::testing::Values(RequestCase{"RightClickOnBackground", MenuRequest::RightClick, 0, true},
                      RequestCase{"RightClickOnButton", MenuRequest::RightClick, kIdHome, true},
                      RequestCase{"RightClickOnLabel", MenuRequest::RightClick, kIdSendLine, true},
                      RequestCase{"MenuKeyOnButton", MenuRequest::MenuKey, kIdHome, true},
                      RequestCase{"ShiftF10OnButton", MenuRequest::ShiftF10, kIdStop, true},
                      RequestCase{"MenuKeyInEditBoxIsTheEditBoxs", MenuRequest::MenuKey, kIdTargetPos,
                                  false}),
    [](const ::testing::TestParamInfo<RequestCase> &p) { return std::string(p.param.name); });

// Switches to English and back in one run. ShownItemText gives what the user sees, GetDlgItemText
// what the program stored, and the two must differ after the switch.
TEST_F(ContextMenuTest, EnglishIsKeptInConfigIniAndShownAtOnce) {
    WriteSettings("[PortConfig]\r\nport=3\r\n[BaudRateConfig]\r\nBaudRate=15200\r\n");
    Start();
    Choose(CMyVexlorToolDlg::kMenuLanguage);
    EXPECT_EQ(dialog->GetWindowText(), "RS485 Modbus RTU closed-loop stepper (Ver2.00)");
    EXPECT_EQ(ShownItemText(*dialog, kIdOpenClose), "Open");
    EXPECT_EQ(ShownItemText(*dialog, kIdHome), "Home");
    EXPECT_EQ(ShownItemText(*dialog, kIdSendLine), "Sent:");
    // The program keeps its own texts: the open/close button still compares its caption with "打开".
    EXPECT_EQ(dialog->GetDlgItemText(kIdOpenClose), "打开");
    // A new section at the end, as the file functions add one; the other keys stay as they were.
    EXPECT_EQ(ReadSettings(), "[PortConfig]\r\nport=3\r\n[BaudRateConfig]\r\nBaudRate=15200\r\n\r\n"
                              "[Display]\r\nLanguage=en\r\n");
    // The layout is checked in English because the captions change length with the language: none
    // may be cut off and no control may be out of place.
    EXPECT_EQ(ui::test::ClippedCaptions(*dialog), std::vector<std::string>{});
    EXPECT_EQ(ui::test::MisplacedControls(*dialog), std::vector<std::string>{});

    // The menu now offers Chinese, named in Chinese, and its items are English.
    Choose(0);
    // Two, because the language choice above opened the first menu and Choose(0) the second.
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(Texts(menus[1]),
              (std::vector<std::string>{"中文", "&Trend…", "T&raffic…", "&Ports…", "Save parameters to file...",
                                        "Load parameters from file...", "Compare with file...", "Compare with drive",
                                        "Back up before saving", "Restore a backup...", "Drives on this line...",
                                        "&About…"}));
    Choose(CMyVexlorToolDlg::kMenuLanguage);
    EXPECT_EQ(dialog->GetWindowText(), "RS485-ModbusRTU闭环步进(Ver2.00)");
    EXPECT_EQ(ShownItemText(*dialog, kIdOpenClose), "打开");
    EXPECT_NE(ReadSettings()->find("[Display]\r\nLanguage=zh\r\n"), std::string::npos);
}

struct StartCase {
    const char *name;
    const char *display; // the [Display] section, or nullptr for none
    bool english;
};

class LanguageAtStartTest : public ContextMenuTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(LanguageAtStartTest, FollowsConfigIni) {
    const StartCase &c = GetParam();
    const std::string ports = "[PortConfig]\r\nport=1\r\n[BaudRateConfig]\r\nBaudRate=9600\r\n";
    // With nullptr the file holds just the port and rate sections. The same text is compared after
    // the start, so even a rewrite with other capitals would fail.
    const std::string file = ports + (c.display ? c.display : "");
    WriteSettings(file);
    Start();
    // Compares two truth values, so a false c.english only rules out English; the window title
    // then pins the Chinese text.
    EXPECT_EQ(ShownLanguage() == Language::English, c.english);
    EXPECT_EQ(dialog->GetWindowText(), c.english ? "RS485 Modbus RTU closed-loop stepper (Ver2.00)"
                                                 : "RS485-ModbusRTU闭环步进(Ver2.00)");
    // Reading the choice writes nothing.
    EXPECT_EQ(ReadSettings(), file);
}

// Section, key and value match in either case, as [display] with language=EN shows. A missing
// section, an unknown code and an empty value all fall back to Chinese.
INSTANTIATE_TEST_SUITE_P(
    Files, LanguageAtStartTest,
    ::testing::Values(StartCase{"NoSection", nullptr, false},
                      StartCase{"English", "[Display]\r\nLanguage=en\r\n", true},
                      StartCase{"EnglishUpperCase", "[display]\r\nlanguage=EN\r\n", true},
                      StartCase{"Chinese", "[Display]\r\nLanguage=zh\r\n", false},
                      StartCase{"Unknown", "[Display]\r\nLanguage=fr\r\n", false},
                      StartCase{"Empty", "[Display]\r\nLanguage=\r\n", false}),
    [](const ::testing::TestParamInfo<StartCase> &p) { return std::string(p.param.name); });

TEST_F(ContextMenuTest, NoFileAtStartGivesChineseAndOnlyThePortKey) {
    Start();
    EXPECT_EQ(ShownLanguage(), Language::Chinese);
    // The exact text rules out a [Display] section: Chinese was taken as the default, not chosen,
    // so it is not stored.
    EXPECT_EQ(ReadSettings(), "[PortConfig]\r\nport=1\r\n");
}

TEST_F(ContextMenuTest, AboutNamesVersionLicenceAndLibrary) {
    Start();
    Choose(CMyVexlorToolDlg::kMenuAbout);
    ASSERT_EQ(messages.size(), 1u);
    // A reference into messages: the second About adds to the vector and may move its strings, so
    // text is not to be used after that.
    const std::string &text = messages[0];
    EXPECT_EQ(text.rfind("VexlorTool\n", 0), 0u) << text;
    EXPECT_NE(text.find(std::string("版本 ") + kVersionText), std::string::npos) << text;
    EXPECT_NE(text.find("MIT"), std::string::npos) << text;
    // Only the major version is pinned, so the test survives updates within Qt 6.
    EXPECT_NE(text.find("Qt 6."), std::string::npos) << text;

    Choose(CMyVexlorToolDlg::kMenuLanguage);
    Choose(CMyVexlorToolDlg::kMenuAbout);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[1].find(std::string("Version ") + kVersionText), std::string::npos) << messages[1];
    EXPECT_NE(messages[1].find("Licence: MIT"), std::string::npos) << messages[1];
}

TEST_F(ContextMenuTest, ClosingTheMenuChangesNothing) {
    Start();
    // 0 is the answer for a menu closed without a pick; the menu is still recorded, which shows
    // that it did open.
    Choose(0);
    EXPECT_EQ(menus.size(), 1u);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(ShownLanguage(), Language::Chinese);
    EXPECT_EQ(ReadSettings(), "[PortConfig]\r\nport=1\r\n");
}

} // namespace
} // namespace vexlor::app::test

/*
 * Gives each main window test a private working directory and records message box texts instead of
 * waiting for an answer. SetUp must run before Start, because the window finds config.ini through
 * the working directory. TearDown destroys the window first, then undoes what outlives it: open
 * ports, the hook, the language and the directory.
 */
#include "tests/app/main_window_fixture.h"

#include "app/display_language.h"
#include "serial/port_table.h"
#include "ui/message_box.h"

#include <fstream>
#include <sstream>
#include <unistd.h>

namespace vexlor::app::test {

void MainWindowFixture::SetUp() {
    char buffer[4096];
    ASSERT_NE(::getcwd(buffer, sizeof buffer), nullptr);
    oldDir_ = buffer;
    ASSERT_EQ(::chdir(scratch_.path().c_str()), 0);
    // The hook captures this fixture, so TearDown has to clear it before the fixture goes away.
    ui::SetMessageBoxHook([this](const std::string &text) { messages.push_back(text); });
}

void MainWindowFixture::TearDown() {
    dialog.reset();
    // The window leaves its port open, as the product does at exit; the next test needs the slots.
    for (int slot = 0; slot < kPortSlotCount; ++slot)
        if (SerialPortTable()[slot].bOpen)
            ClosePort(slot);
    ui::SetMessageBoxHook({});
    ShowLanguage(Language::Chinese); // the next window starts as described
    ASSERT_EQ(::chdir(oldDir_.c_str()), 0);
}

void MainWindowFixture::Start() {
    dialog = std::make_unique<CMyVexlorToolDlg>();
    ASSERT_TRUE(dialog->Create());
}

std::optional<std::string> MainWindowFixture::ReadSettings() const {
    // Binary mode keeps \r\n visible to the tests.
    std::ifstream in(SettingsPath(), std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void MainWindowFixture::WriteSettings(const std::string &text) const {
    std::ofstream(SettingsPath(), std::ios::binary) << text;
}

} // namespace vexlor::app::test

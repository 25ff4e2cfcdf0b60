/*
 * Drives the main window and its console by typed text and clicks rather than by calling their
 * handlers. OpenMainOn comes first when a test needs a port. Then either ShowConsole leaves the
 * console open beside the test, or InConsole posts its work ahead of the click that blocks in the
 * modal loop.
 */
#include "tests/console_gui/console_fixture.h"

#include "ui/event_loop.h"
#include "ui/test_input.h"

#include <cstdio>

namespace vexlor::app::test {

void ConsoleFixture::OpenMainOn(const std::string &devicePath) {
    Start();
    ui::test::Type(*dialog, kIdPortCombo, devicePath);
    ui::test::Click(*dialog, kIdOpenClose);
    ASSERT_GE(dialog->m_nPortSlot, 0) << (messages.empty() ? "" : messages.back());
}

void ConsoleFixture::ShowConsole() {
    ASSERT_TRUE(console().Create());
}

void ConsoleFixture::Fill(const std::map<int, std::string> &texts) {
    for (const auto &[id, text] : texts)
        ui::test::Type(console(), id, text);
}

void ConsoleFixture::FloatMode(bool on) {
    ui::test::Click(console(), on ? cid::kFloatMode : cid::kDecimalMode);
}

bool ConsoleFixture::InConsole(const std::function<void(CDebugModbusCmd &)> &inside, bool insideCloses) {
    bool ran = false;
    // Posted before the click, because the click returns only when the modal loop has ended.
    ui::PostTask([&] {
        CDebugModbusCmd &c = console();
        ran = c.IsWindowCreated();
        if (ran)
            inside(c);
        // The window goes only once the modal loop has ended, so it still exists here.
        if (!insideCloses || HasFatalFailure())
            ui::test::CloseBox(c);
    });
    ui::test::Click(*dialog, kIdSendModbusCmd);
    return ran;
}

std::string Hex(const vexlor::test::Bytes &bytes) {
    std::string text;
    // A space, two hex digits and the terminating zero fill this exactly.
    char byte[4];
    for (std::uint8_t b : bytes) {
        std::snprintf(byte, sizeof byte, " %02x", b);
        text += byte;
    }
    return text;
}

} // namespace vexlor::app::test

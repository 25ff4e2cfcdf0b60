/*
 * Drives the real window through its controls while a simulator process or a pseudo-terminal
 * stands at the far end of the line. SetUp installs the message hook before a test opens its line;
 * the open helpers then start the window, type the device path and press the open button. Clicks,
 * typing and waiting go through the window's own input and event loop. What reached the drive is
 * learned from the simulator, by its command channel or its frame log.
 */
#include "tests/app_drive/drive_window_fixture.h"

#include "app/main_dialog_ids.h"
#include "ui/busy_cursor.h"
#include "ui/event_loop.h"
#include "ui/message_box.h"
#include "ui/test_input.h"

#include <fstream>

namespace vexlor::app::test {

void DriveWindowTest::SetUp() {
    MainWindowFixture::SetUp();
    // Each box adds one entry to both lists, so they stay parallel as long as a test clears them
    // together. Recording comes before onMessage, which can therefore already see its own box.
    ui::SetMessageBoxHook([this](const std::string &text) {
        messages.push_back(text);
        busyInMessage.push_back(ui::IsBusyCursorShown());
        if (onMessage)
            onMessage(text);
    });
}

void DriveWindowTest::TearDown() {
    MainWindowFixture::TearDown();
    // Null in tests that never started a simulator, such as those on a hung-up line.
    if (sim)
        sim->Stop();
}

void DriveWindowTest::OpenOnSimulator(const std::vector<std::string> &extraArgs) {
    // ReceivedFrames reads the same sim.log, so the two names must stay equal.
    std::vector<std::string> args = {"--state", scratch().File("flash.txt"), "--log",
                                     scratch().File("sim.log")};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    sim = std::make_unique<vexlor::test::SimProcess>(args);
    Start();
    Type(kIdPortCombo, sim->devicePath());
    Click(kIdOpenClose);
    // A failed ASSERT leaves only this function; the calling test goes on unless it checks for
    // fatal failures.
    ASSERT_GE(dialog->m_nPortSlot, 0) << "the window did not open " << sim->devicePath();
    ASSERT_TRUE(dialog->IsTimerRunning(kStatusTimerId));
}

void DriveWindowTest::OpenOnHungUpLine(vexlor::test::PtyPair &pty) {
    Start();
    Type(kIdPortCombo, pty.slavePath());
    Click(kIdOpenClose);
    ASSERT_GE(dialog->m_nPortSlot, 0) << "the window did not open " << pty.slavePath();
    // Comes after the slot check because the open itself has to succeed; only later writes should
    // fail.
    pty.HangUp();
}

void DriveWindowTest::Click(int id) {
    ui::test::Click(*dialog, id);
}

void DriveWindowTest::Type(int id, const std::string &text) {
    ui::test::Type(*dialog, id, text);
}

bool DriveWindowTest::Checked(int id) const {
    return dialog->IsDlgButtonChecked(id) == ui::kChecked;
}

bool DriveWindowTest::WaitFor(const std::function<bool()> &condition, int timeoutMs) {
    return ui::ProcessEventsUntil(condition, timeoutMs);
}

void DriveWindowTest::Fault(const std::string &spec) {
    const std::string ack = sim->Command(spec);
    ASSERT_EQ(ack.rfind("ok", 0), 0u) << spec << ": " << ack;
}

long DriveWindowTest::SimRequests() {
    return vexlor::test::SimCounter(sim->Command("stats"), "requests");
}

// A log that cannot be opened gives an empty list, the same as a line with no traffic.
std::vector<std::string> DriveWindowTest::ReceivedFrames() const {
    // Lines: "<date> <time>  rx  01 06 ...[  (note)]".
    std::vector<std::string> frames;
    std::ifstream log(scratch().File("sim.log"));
    std::string line;
    while (std::getline(log, line)) {
        const std::size_t at = line.find("  rx ");
        if (at == std::string::npos)
            continue;
        // Skips the five characters of the marker and any further blanks, so the text starts at
        // the slave address and callers can cut fields at fixed positions: 0 for the address, 3
        // for the function.
        std::string hex = line.substr(line.find_first_not_of(' ', at + 5));
        if (const std::size_t note = hex.find("  ("); note != std::string::npos)
            hex.erase(note);
        frames.push_back(hex);
    }
    return frames;
}

} // namespace vexlor::app::test

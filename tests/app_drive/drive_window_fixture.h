#pragma once
// The real main window on the drive simulator's line: the window opens the simulator's pseudo-terminal
// by its typed device path, as an operator would. Message boxes are answered by the layer's hook, which
// records each text, whether the wait cursor was up while it was open, and runs onMessage meanwhile
// (the box's own event loop stands in: timers tick there).

#include "tests/app/main_window_fixture.h"
#include "tests/support/pty_pair.h"
#include "tests/support/sim_process.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vexlor::app::test {

class DriveWindowTest : public MainWindowFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the simulator (flash file and frame log in the scratch folder), shows the window and opens
    // the line with button 1000. extraArgs go to the simulator.
    void OpenOnSimulator(const std::vector<std::string> &extraArgs = {});

    // Shows the window, opens pty's device with button 1000 and hangs up the far end, so every write
    // of a handler fails at once (the write-error notifier runs inside the handler).
    void OpenOnHungUpLine(vexlor::test::PtyPair &pty);

    // Operator input on the window.
    void Click(int id);
    void Type(int id, const std::string &text);
    std::string Text(int id) const { return dialog->GetDlgItemText(id); }
    bool Checked(int id) const;
    bool Enabled(int id) const { return dialog->IsDlgItemEnabled(id); }

    // Runs the window's events (timer ticks) until condition holds or timeoutMs has passed.
    bool WaitFor(const std::function<bool()> &condition, int timeoutMs = 5000);

    // A fault line to the simulator ("silent", "badcrc:count=1", "clear"); fails the test unless
    // acknowledged.
    void Fault(const std::string &spec);
    // Requests the simulator has received so far.
    long SimRequests();
    // The frames the simulator received, in hex as "01 06 07 d0 00 01 48 87", from its frame log.
    std::vector<std::string> ReceivedFrames() const;

    std::unique_ptr<vexlor::test::SimProcess> sim;
    std::vector<bool> busyInMessage;                    // per message box: the wait cursor was up
    std::function<void(const std::string &)> onMessage; // runs inside each message box
};

} // namespace vexlor::app::test

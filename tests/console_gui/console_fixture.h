#pragma once
// The real main window with its port open on a given device (through button 1000), and its debug
// console, either shown modeless for direct driving or opened modally through button 1048.

#include "app/debug_console_dialog.h"
#include "app/debug_console_template.h"
#include "app/main_dialog_ids.h"
#include "tests/app/main_window_fixture.h"
#include "tests/support/pty_pair.h"

#include <functional>
#include <map>
#include <string>

namespace vexlor::app::test {

namespace cid = console_ids;

class ConsoleFixture : public MainWindowFixture {
  protected:
    // Starts the main window and opens devicePath at 9600 baud with button 1000.
    void OpenMainOn(const std::string &devicePath);
    // Shows the console without a loop of its own (OnInitDialog runs).
    void ShowConsole();
    CDebugModbusCmd &console() { return dialog->m_dlgDebug; }

    // Types the texts into the console's boxes (ID -> text).
    void Fill(const std::map<int, std::string> &texts);
    // Selects the float (or decimal) mode of button 1049 with a click on its radio button.
    void FloatMode(bool on);

    // Clicks button 1048 of the main window and runs inside the console's modal loop. Unless inside
    // closes the console itself (insideCloses), or when it stopped at a fatal failure, the console is
    // then closed with its close box. False when inside never ran.
    bool InConsole(const std::function<void(CDebugModbusCmd &)> &inside, bool insideCloses = false);

    std::string SendLine() { return dialog->GetDlgItemText(kIdSendLine); }
    std::string ReceiveLine() { return dialog->GetDlgItemText(kIdReceiveLine); }
};

// Names the cases of a table by their name field.
struct CaseName {
    template <class P> std::string operator()(const ::testing::TestParamInfo<P> &param) const {
        return param.param.name;
    }
};

// Bytes as an echo line shows them: " %02x" per byte.
std::string Hex(const vexlor::test::Bytes &bytes);

} // namespace vexlor::app::test

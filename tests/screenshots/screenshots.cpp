// Makes the screenshots of docs/ from the real windows: the main window (both languages) after a read
// from the simulator with polling on and the motor moving, its context menu, the debug console, and the
// windows beyond the described ones (trend, traffic, ports, compare, drives). Run by scripts/screenshots under Xvfb:
//
//   vexlor-screenshots OUTPUT_DIR
//
// Each window is saved as OUTPUT_DIR/<name>-<language>.png (language zh or en); a new window gets its
// lines in Shoot().
#include "app/debug_console_template.h"
#include "app/display_language.h"
#include "app/main_dialog.h"
#include "app/main_dialog_ids.h"
#include "app/traffic_window.h"
#include "modbus/transactions.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_process.h"
#include "ui/application.h"
#include "ui/event_loop.h"
#include "ui/list_view.h"
#include "ui/message_box.h"
#include "ui/test_input.h"
#include "ui/test_screenshot.h"
#include "ui/test_window_view.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace vexlor::app {
namespace {

using ui::test::Click;
using ui::test::Type;

bool g_ok = true;

void Save(ui::Dialog &window, const std::string &path, bool withPopup = false) {
    if (ui::test::SaveWindowImage(window, path, withPopup)) {
        std::printf("screenshots: %s\n", path.c_str());
    } else {
        std::fprintf(stderr, "screenshots: could not save %s\n", path.c_str());
        g_ok = false;
    }
}

// The simulator's line is COM3 of a port folder of the run's own.
constexpr int kSimCom = 3;

// The main window on the simulator's line: parameters read, polling on, the motor running forward.
void Connect(CMyVexlorToolDlg &main) {
    ui::test::Choose(main, kIdPortCombo, kSimCom - 1);
    Click(main, kIdOpenClose);
    Click(main, kIdReadParams);
    Type(main, kIdMoveSteps, "40000");
    Click(main, kIdForward);
    Click(main, kIdPolling);
    ui::ProcessEventsFor(2500);
}

void Shoot(const std::string &dir, const std::string &language, test::SimProcess &sim) {
    const std::string suffix = "-" + language + ".png";
    std::ofstream("config.ini", std::ios::binary | std::ios::trunc)
        << "[Display]\r\nLanguage=" << language << "\r\n";
    CMyVexlorToolDlg main;
    if (!main.Create()) {
        std::fprintf(stderr, "screenshots: the main window did not open\n");
        g_ok = false;
        return;
    }
    Connect(main);
    Save(main, dir + "/main" + suffix);

    // The context menu, opened with a right click on the run-state labels (they let the click through
    // to the window).
    ui::PostTask([&] {
        ui::ProcessEventsFor(300);
        Save(main, dir + "/menu" + suffix, true);
        ui::test::CloseOpenPopupMenu();
    });
    ui::test::RequestContextMenu(main, ui::test::MenuRequest::RightClick, kIdObjectRpmLine);

    // The debug console, over the main window, after a function 03 read.
    ui::PostTask([&] {
        CDebugModbusCmd &console = main.m_dlgDebug;
        Type(console, console_ids::kCommAddr, "1");
        Type(console, console_ids::kRegAddr, "3000");
        Type(console, console_ids::kRegCount, "4");
        Click(console, console_ids::kRead03);
        ui::ProcessEventsFor(300);
        Save(console, dir + "/console" + suffix);
        ui::test::CloseBox(console);
    });
    Click(main, kIdSendModbusCmd);

    // The trend while the motor moves with polling on.
    main.m_wndTrend.Open();
    ui::ProcessEventsFor(6000);
    Save(main.m_wndTrend, dir + "/trend" + suffix);
    main.m_wndTrend.DestroyWindow();

    // The traffic monitor with a failed exchange among the good ones.
    main.m_wndTraffic.Open();
    Click(main.m_wndTraffic, traffic_ids::kClear); // the rows of this run only, so the failure shows
    ui::ProcessEventsFor(1200);
    sim.Command("silent:count=1");
    ui::ProcessEventsFor(4000);
    Save(main.m_wndTraffic, dir + "/traffic" + suffix);
    main.m_wndTraffic.DestroyWindow();

    // The port table: the simulator's COM3 link and the machine's own devices.
    main.m_wndPorts.Open();
    ui::ProcessEventsFor(500);
    Save(main.m_wndPorts, dir + "/ports" + suffix);
    main.m_wndPorts.DestroyWindow();

    // The compare window: the form with an edited speed and direction against the drive.
    Type(main, kIdRunRpm, "250.0");
    Click(main, kIdReverseDirection);
    main.OnCompareWithDrive();
    ui::ProcessEventsFor(500);
    Save(main.m_wndCompare, dir + "/compare" + suffix);
    main.m_wndCompare.DestroyWindow();
    Click(main, kIdReverseDirection);

    // The drives window after a scan of the simulated line at two rates and a save of the form into
    // two of its drives; drive 2's baud register was written and is not taken yet, which its note says.
    Click(main, kIdPolling);
    Click(main, kIdStop);
    ui::ProcessEventsFor(300);
    WriteRegister(main.MakeModbusLine(), 2, 3003, 19200, 500);
    main.OnDrivesOnThisLine();
    Type(main.m_wndDrives, drives_ids::kRates, "9600,19200");
    Type(main.m_wndDrives, drives_ids::kAddresses, "1-8");
    Click(main.m_wndDrives, drives_ids::kScan);
    ui::ListSelectRows(main.m_wndDrives, drives_ids::kList, {0, 2});
    Click(main.m_wndDrives, drives_ids::kSaveForm);
    ui::ProcessEventsFor(500);
    Save(main.m_wndDrives, dir + "/drives" + suffix);
    main.m_wndDrives.DestroyWindow();
    WriteRegister(main.MakeModbusLine(), 2, 3003, 9600, 500);

    Click(main, kIdOpenClose);
    main.DestroyWindow();
}

} // namespace
} // namespace vexlor::app

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vexlor-screenshots OUTPUT_DIR\n");
        return 2;
    }
    char cwd[4096];
    const std::string dir =
        argv[1][0] == '/' ? argv[1] : std::string(getcwd(cwd, sizeof cwd)) + "/" + argv[1];
    vexlor::ui::PlatformSession session;
    vexlor::ui::SetMessageBoxHook([](const std::string &text) {
        std::fprintf(stderr, "screenshots: message box: %s\n", text.c_str());
    });
    vexlor::test::ScratchDir scratch; // config.ini of the runs
    if (chdir(scratch.path().c_str()) != 0)
        return 1;
    // The port folder of the run (the simulator links itself there as COM3), not the user's.
    setenv("XDG_CONFIG_HOME", scratch.path().c_str(), 1);
    vexlor::test::SimProcess sim(
        {"--state", scratch.File("flash.txt"), "--com", std::to_string(vexlor::app::kSimCom), "--slave", "1-3,5"});
    for (const char *language : {"zh", "en"})
        vexlor::app::Shoot(dir, language, sim);
    vexlor::app::ShowLanguage(vexlor::app::Language::Chinese);
    return vexlor::app::g_ok ? 0 : 1;
}

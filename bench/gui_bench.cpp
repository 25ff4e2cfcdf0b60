// The GUI's cost: start-up to the main window shown, peak memory, and CPU while it sits idle, first
// without a port and then with the port open (timer 3041 running) and check box 1033 "查询运行参数"
// checked, polling the simulator. Runs offscreen (QT_QPA_PLATFORM=offscreen) in a scratch folder, so
// the config.ini it writes is its own. Then the real executable, vexlortool, for its peak memory.
//
//   vexlor_bench_gui [seconds per phase] [--pace]      (default 10; --pace: the simulator sends its
//                                                        replies a byte at a time at 9600 bit/s)
#include "app/main_dialog.h"
#include "app/main_dialog_ids.h"
#include "bench/bench_support.h"
#include "tests/support/sim_process.h"
#include "ui/application.h"
#include "ui/event_loop.h"
#include "ui/message_box.h"
#include "ui/test_input.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using vexlor::bench::Clock;
const Clock::time_point gMainEntered = Clock::now();

double CpuSecondsOfSelf() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Phase {
    double cpuSeconds = 0, wallSeconds = 0;
    double percent() const { return wallSeconds > 0 ? 100.0 * cpuSeconds / wallSeconds : 0; }
};

Phase RunEventsFor(double seconds) {
    const double cpu0 = CpuSecondsOfSelf();
    const auto t0 = Clock::now();
    vexlor::ui::ProcessEventsFor(static_cast<int>(seconds * 1000));
    return {CpuSecondsOfSelf() - cpu0, vexlor::bench::MicrosSince(t0) / 1e6};
}

// The real executable for a few seconds, ended with SIGTERM: its peak RSS and CPU.
void MeasureExecutable(const std::string &folder, double seconds) {
    const std::string exe = vexlor::bench::BuildDir() + "/app/vexlortool";
    const pid_t pid = ::fork();
    if (pid == 0) {
        (void)!::chdir(folder.c_str());
        ::execl(exe.c_str(), exe.c_str(), static_cast<char *>(nullptr));
        ::_exit(127);
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    ::kill(pid, SIGTERM);
    int status = 0;
    rusage u{};
    ::wait4(pid, &status, 0, &u);
    std::printf("vexlortool (the executable, %.0f s, no port open): peak RSS %ld KiB, CPU %.3f s\n", seconds,
                u.ru_maxrss,
                static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
                    static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6);
}

} // namespace

int main(int argc, char **argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    namespace fs = std::filesystem;
    const fs::path scratch = fs::temp_directory_path() / ("vexlor-bench-gui-" + std::to_string(::getpid()));
    fs::create_directories(scratch / "ports");
    ::setenv("VEXLOR_PORTS_DIR", (scratch / "ports").c_str(), 1);
    fs::current_path(scratch);

    const bool paced = argc > 2 && std::string(argv[2]) == "--pace";
    vexlor::test::SimProcess sim(paced ? std::vector<std::string>{"--com", "1", "--pace", "--baud", "9600"}
                                       : std::vector<std::string>{"--com", "1"});
    std::vector<std::string> messages;
    double shownMs = -1;
    Phase settling, idle, polling;
    long pollsBefore = 0, pollsAfter = 0;
    {
        vexlor::ui::PlatformSession session;
        vexlor::ui::SetMessageBoxHook([&messages](const std::string &text) { messages.push_back(text); });
        vexlor::app::CMyVexlorToolDlg dialog;
        vexlor::ui::PostTask([&] {
            shownMs = vexlor::bench::MicrosSince(gMainEntered) / 1000.0;
            settling = RunEventsFor(1.0); // first paint, fonts, tool tips set up
            idle = RunEventsFor(seconds);
            // COM1 is the first entry of the port list and the simulator's link.
            vexlor::ui::test::Click(dialog, vexlor::app::kIdOpenClose);
            vexlor::ui::test::Click(dialog, vexlor::app::kIdPolling);
            pollsBefore = vexlor::test::SimCounter(sim.Command("stats"), "answered");
            polling = RunEventsFor(seconds);
            pollsAfter = vexlor::test::SimCounter(sim.Command("stats"), "answered");
            dialog.EndDialog(vexlor::ui::kIdOk);
        });
        dialog.DoModal();
        vexlor::ui::SetMessageBoxHook({});
    }
    rusage self{};
    ::getrusage(RUSAGE_SELF, &self);
    std::printf("GUI offscreen, in-process from main():\n");
    std::printf("  start-up to the main window shown (first turn of its event loop): %.1f ms\n", shownMs);
    std::printf("  the first second after that: CPU %.3f s\n", settling.cpuSeconds);
    std::printf("  idle, no port open, %.1f s: CPU %.4f %% of one core\n", idle.wallSeconds, idle.percent());
    std::printf("  port open, timer 3041 running, 1033 checked%s, %.1f s: CPU %.4f %% of one core, %ld polls "
                "answered%s\n",
                paced ? " (replies paced at 9600 bit/s)" : "", polling.wallSeconds, polling.percent(),
                pollsAfter - pollsBefore,
                pollsAfter - pollsBefore == 0 ? "  (the window does not poll yet)" : "");
    std::printf("  peak RSS of the process: %ld KiB\n", self.ru_maxrss);
    for (const std::string &m : messages)
        std::printf("  message box: %s\n", m.c_str());
    MeasureExecutable(scratch.string(), 3.0);
    sim.Stop();
    fs::remove_all(scratch);
    return 0;
}

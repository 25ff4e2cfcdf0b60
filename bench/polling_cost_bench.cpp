// Cost of status polling from the command line: `vexlorctl status --watch 500` against the simulator
// for a while (20 s by default), then its CPU time (getrusage of the child) as a share of one core.
//
//   vexlor_bench_polling_cost [seconds]
#include "bench/bench_support.h"
#include "tests/support/sim_process.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

double Seconds(const timeval &tv) {
    return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char **argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 20.0;
    vexlor::test::SimProcess sim;
    const std::string ctl = vexlor::bench::BuildDir() + "/cli/vexlorctl";
    const double simCpuBefore = vexlor::bench::CpuSeconds(sim.pid());
    const auto start = vexlor::bench::Clock::now();
    const pid_t child = vexlor::bench::SpawnProgram(
        {ctl, "--port", sim.devicePath(), "status", "--watch", "500"}, "/dev/null", false);
    if (child < 0) {
        std::fprintf(stderr, "cannot start %s\n", ctl.c_str());
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    ::kill(child, SIGINT); // vexlorctl ends its watch at once on an interrupt
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    const double wall = vexlor::bench::MicrosSince(start) / 1e6;
    const std::string stats = sim.Command("stats");
    const double simCpu = vexlor::bench::CpuSeconds(sim.pid()) - simCpuBefore;
    const double cpu = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    const long polls = vexlor::test::SimCounter(stats, "answered");
    std::printf("vexlorctl status --watch 500 for %.1f s: %ld polls answered, exit status %d\n", wall, polls,
                WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    std::printf("  CPU user %.3f s + system %.3f s = %.4f %% of one core (goal < 0.5 %%), peak RSS %ld KiB\n",
                Seconds(usage.ru_utime), Seconds(usage.ru_stime), 100.0 * cpu / wall, usage.ru_maxrss);
    std::printf("  (the simulator meanwhile: %.3f s CPU = %.4f %%)\n", simCpu, 100.0 * simCpu / wall);
    return 0;
}

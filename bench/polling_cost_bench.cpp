// Cost of status polling from the command line: `vexlorctl status --watch 500` against the simulator
// for a while (20 s by default), then its CPU time (getrusage of the child) as a share of one core;
// then the same against `vexlor-sim --pace`, whose replies come a byte at a time at 9600 bit/s as on a
// real line. Given a second vexlorctl (one built before a change, say), that one and this build's take
// turns on the paced line, and the ratio of their CPU is printed.
//
//   vexlor_bench_polling_cost [seconds] [other-vexlorctl]
#include "bench/bench_support.h"
#include "tests/support/sim_process.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

double Seconds(const timeval &tv) {
    return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) / 1e6;
}

struct WatchCost {
    double wall = 0, user = 0, system = 0, simCpu = 0;
    long polls = 0, peakKiB = 0;
    int exitStatus = -1;
    double percent() const { return wall > 0 ? 100.0 * (user + system) / wall : 0; }
    void Add(const WatchCost &more) {
        wall += more.wall;
        user += more.user;
        system += more.system;
        simCpu += more.simCpu;
        polls += more.polls;
        peakKiB = std::max(peakKiB, more.peakKiB);
        exitStatus = more.exitStatus;
    }
};

// Runs ctl's status watch against sim for the given time and ends it with an interrupt.
WatchCost Watch(const std::string &ctl, vexlor::test::SimProcess &sim, double seconds) {
    WatchCost cost;
    const long pollsBefore = vexlor::test::SimCounter(sim.Command("stats"), "answered");
    const double simCpuBefore = vexlor::bench::CpuSeconds(sim.pid());
    const auto start = vexlor::bench::Clock::now();
    const pid_t child = vexlor::bench::SpawnProgram(
        {ctl, "--port", sim.devicePath(), "status", "--watch", "500"}, "/dev/null", false);
    if (child < 0) {
        std::fprintf(stderr, "cannot start %s\n", ctl.c_str());
        std::exit(1);
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    ::kill(child, SIGINT); // vexlorctl ends its watch at once on an interrupt
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    cost.wall = vexlor::bench::MicrosSince(start) / 1e6;
    cost.simCpu = vexlor::bench::CpuSeconds(sim.pid()) - simCpuBefore;
    cost.polls = vexlor::test::SimCounter(sim.Command("stats"), "answered") - pollsBefore;
    cost.user = Seconds(usage.ru_utime);
    cost.system = Seconds(usage.ru_stime);
    cost.peakKiB = usage.ru_maxrss;
    cost.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return cost;
}

void Print(const char *what, const WatchCost &c) {
    std::printf("vexlorctl status --watch 500 %s for %.1f s: %ld polls answered, exit status %d\n", what,
                c.wall, c.polls, c.exitStatus);
    std::printf("  CPU user %.3f s + system %.3f s = %.4f %% of one core (goal < 0.5 %%), peak RSS %ld KiB\n",
                c.user, c.system, c.percent(), c.peakKiB);
    std::printf("  (the simulator meanwhile: %.3f s CPU = %.4f %%)\n", c.simCpu, 100.0 * c.simCpu / c.wall);
}

} // namespace

int main(int argc, char **argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 20.0;
    const std::string other = argc > 2 ? argv[2] : "";
    const std::string ctl = vexlor::bench::BuildDir() + "/cli/vexlorctl";
    {
        vexlor::test::SimProcess sim;
        Print("", Watch(ctl, sim, seconds));
    }
    vexlor::test::SimProcess paced({"--pace", "--baud", "9600"});
    if (other.empty()) {
        Print("against vexlor-sim --pace (9600 bit/s)", Watch(ctl, paced, seconds));
        return 0;
    }
    // Four turns of a quarter of the time each, in the order this, other, other, this.
    WatchCost ours, theirs;
    for (int turn = 0; turn < 4; ++turn) {
        const bool oursNow = turn == 0 || turn == 3;
        (oursNow ? ours : theirs).Add(Watch(oursNow ? ctl : other, paced, seconds / 4));
    }
    Print("against vexlor-sim --pace (9600 bit/s)", ours);
    Print(("of " + other + " on the same line, taking turns").c_str(), theirs);
    std::printf("  CPU ratio this build / the other: %.2f\n",
                theirs.percent() > 0 ? ours.percent() / theirs.percent() : 0.0);
    return 0;
}

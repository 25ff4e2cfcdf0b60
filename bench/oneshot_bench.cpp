// What a one-shot command costs: `vexlorctl raw read 3000 1` and `vexlorctl --version` against the
// same read by mbpoll (a generic Modbus master, Debian package mbpoll) on the same simulated slave. CPU
// time (user + system, from wait4) of each run, the runs taking turns; prints the medians and minima and
// the ratio of each vexlorctl figure to mbpoll's. A ratio, never a pass or fail.
//
// Most of a one-shot run is the start and end of the process, and a large part of that is mapping the
// program's pages. How the file came into the page cache counts: a file written in large pieces (cp)
// starts a fifth faster than one the linker wrote, and a file that dpkg unpacked or that was read back
// from disk starts like the linker's. So the build's own file is measured, as the installed one would be.
//
//   vexlor_bench_oneshot [runs]      (default 200 of each)
#include "bench/bench_support.h"
#include "tests/support/sim_process.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The CPU time of one run of argv, in microseconds; -1 when it did not exit 0.
double CpuMicros(const std::vector<std::string> &argv) {
    const pid_t pid = vexlor::bench::SpawnProgram(argv, "/dev/null", true);
    if (pid < 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    const auto micros = [](const timeval &tv) { return tv.tv_sec * 1e6 + static_cast<double>(tv.tv_usec); };
    return micros(usage.ru_utime) + micros(usage.ru_stime);
}

bool HaveMbpoll() {
    return ::access("/usr/bin/mbpoll", X_OK) == 0;
}

double Min(const std::vector<double> &samples) {
    return samples.empty() ? 0 : *std::min_element(samples.begin(), samples.end());
}

} // namespace

int main(int argc, char **argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 200;
    if (!HaveMbpoll()) {
        std::fprintf(stderr, "mbpoll is not installed (apt-get install mbpoll): nothing to compare with\n");
        return 1;
    }
    vexlor::test::SimProcess sim;
    const std::string ctl = vexlor::bench::BuildDir() + "/cli/vexlorctl";
    // The same request: function 03 of register 3000 (mbpoll counts from 1), one register, slave 1.
    const std::vector<std::string> read{ctl, "--port", sim.devicePath(), "raw", "read", "3000", "1"};
    const std::vector<std::string> version{ctl, "--version"};
    const std::vector<std::string> mbpoll{"/usr/bin/mbpoll", "-m", "rtu", "-a", "1", "-b", "9600", "-P", "none",
                                          "-t", "4", "-r", "3001", "-c", "1", "-1", "-q", sim.devicePath()};
    std::vector<double> readUs, versionUs, mbpollUs;
    int failed = 0;
    const auto take = [&failed](std::vector<double> &into, const std::vector<std::string> &command) {
        const double us = CpuMicros(command);
        if (us < 0)
            ++failed;
        else
            into.push_back(us);
    };
    for (int r = 0; r < runs; ++r) { // each round in another order, so that a drift of load favours none
        if (r % 2 == 0) {
            take(readUs, read);
            take(mbpollUs, mbpoll);
            take(versionUs, version);
        } else {
            take(versionUs, version);
            take(mbpollUs, mbpoll);
            take(readUs, read);
        }
    }
    if (failed)
        std::fprintf(stderr, "%d runs did not exit 0 and are left out\n", failed);
    const double m = vexlor::bench::Median(mbpollUs), mMin = Min(mbpollUs);
    const auto row = [m, mMin](const char *what, const std::vector<double> &us) {
        const double median = vexlor::bench::Median(us), least = Min(us);
        std::printf("  %-26s %7.0f us %7.0f us   ratio to mbpoll %.2f / %.2f\n", what, median, least,
                    m > 0 ? median / m : 0, mMin > 0 ? least / mMin : 0);
    };
    std::printf("one-shot CPU time (user + system) of %d runs each:  median     minimum\n", runs);
    std::printf("  %-26s %7.0f us %7.0f us\n", "mbpoll read 3000 x1", m, mMin);
    row("vexlorctl raw read 3000 1", readUs);
    row("vexlorctl --version", versionUs);
    return failed == 3 * runs ? 1 : 0;
}

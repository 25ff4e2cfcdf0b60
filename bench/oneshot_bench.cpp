// What a one-shot command costs: `vexlorctl raw read 3000 1` and `vexlorctl --version` against the
// same read by mbpoll (a generic Modbus master, Debian package mbpoll) on the same simulated slave. CPU
// time (user + system, from wait4) of each run, the runs taking turns; prints the medians and minima and
// the ratio of each vexlorctl figure to mbpoll's. A ratio, never a pass or fail.
//
// Both programs run from copies that this program writes in one go, as an installed program's file is
// (or one read back from disk). A file that the linker has just written lies in the page cache in 4 KiB
// pieces, and a large program then takes more page faults to start: about a fifth more CPU time for
// vexlorctl, nothing for mbpoll's small file. The run of the build's own file is printed too.
//
//   vexlor_bench_oneshot [runs]      (default 200 of each)
#include "bench/bench_support.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_process.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// A copy of the program at from, written with one write, as a program of the same name in folder.
std::string InstalledCopy(const std::string &from, const std::string &folder) {
    std::ifstream in(from, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string to = folder + "/" + std::filesystem::path(from).filename().string();
    std::ofstream(to, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::filesystem::permissions(to, std::filesystem::perms::owner_all);
    return to;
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
    vexlor::test::ScratchDir folder;
    const std::string built = vexlor::bench::BuildDir() + "/cli/vexlorctl";
    const std::string ctl = InstalledCopy(built, folder.path());
    // The same request: function 03 of register 3000 (mbpoll counts from 1), one register, slave 1.
    const std::vector<std::string> read{ctl, "--port", sim.devicePath(), "raw", "read", "3000", "1"};
    const std::vector<std::string> builtRead{built, "--port", sim.devicePath(), "raw", "read", "3000", "1"};
    const std::vector<std::string> version{ctl, "--version"};
    const std::vector<std::string> mbpoll{InstalledCopy("/usr/bin/mbpoll", folder.path()),
                                          "-m", "rtu", "-a", "1", "-b", "9600", "-P", "none",
                                          "-t", "4", "-r", "3001", "-c", "1", "-1", "-q", sim.devicePath()};
    std::vector<double> readUs, builtReadUs, versionUs, mbpollUs;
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
            take(builtReadUs, builtRead);
        } else {
            take(builtReadUs, builtRead);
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
        std::printf("  %-38s %7.0f us %7.0f us   ratio to mbpoll %.2f / %.2f\n", what, median, least,
                    m > 0 ? median / m : 0, mMin > 0 ? least / mMin : 0);
    };
    std::printf("one-shot CPU time (user + system) of %d runs each:      median     minimum\n", runs);
    std::printf("  %-38s %7.0f us %7.0f us\n", "mbpoll read 3000 x1", m, mMin);
    row("vexlorctl raw read 3000 1", readUs);
    row("vexlorctl --version", versionUs);
    row("vexlorctl raw read, the build's file", builtReadUs);
    return failed == 4 * runs ? 1 : 0;
}

/*
 * Measures processes and times program runs for the benchmarks. Memory and CPU figures are parsed
 * afresh from /proc on each call, and samples are sorted as private copies, so callers keep their
 * order. Programs start by fork and exec; the vexlorctl runner builds on that, then waits and
 * turns the wait status into an exit code. The silent line owns both ends of a pseudo-terminal
 * until it is destroyed.
 */
#include "bench/bench_support.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vexlor::bench {
namespace {

// The colon in the match keeps a name from matching a longer one that starts alike. strtol skips
// the blanks after it and stops at the unit. A file that cannot be opened yields no lines, hence
// -1.
long StatusFieldKiB(pid_t pid, const std::string &field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    return -1;
}

} // namespace

double Median(std::vector<double> samples) {
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    // With 4 samples mid is 2, so elements 1 and 2 are averaged; with 5 it is the middle one.
    const std::size_t mid = samples.size() / 2;
    return samples.size() % 2 ? samples[mid] : (samples[mid - 1] + samples[mid]) / 2;
}

double Quantile(std::vector<double> samples, double fraction) {
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    // Ranks count from 1, indexes from 0: 0.5 of 5 samples gives 2.5, rounded up to rank 3, index
    // 2.
    const double rank = std::ceil(fraction * static_cast<double>(samples.size()));
    const std::size_t at = rank < 1 ? 0 : static_cast<std::size_t>(rank) - 1;
    return samples[std::min(at, samples.size() - 1)];
}

long ResidentKiB(pid_t pid) {
    return StatusFieldKiB(pid, "VmRSS");
}
long PeakResidentKiB(pid_t pid) {
    return StatusFieldKiB(pid, "VmHWM");
}

double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name may hold blanks and brackets: the fields start after the last ')'.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    // Skipping the bracket and the blank makes the first word field 3, so the count starts there.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i == 14 || i == 15) // utime, stime
            ticks += std::strtod(field.c_str(), nullptr);
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

std::string BuildDir() {
    if (const char *env = std::getenv("VEXLOR_BUILD_DIR"); env && *env)
        return env;
    return VEXLOR_BUILD_DIR;
}

pid_t SpawnProgram(const std::vector<std::string> &argv, const std::string &outPath, bool dropErrors) {
    // execv takes writable char pointers, so args points into this copy, which must not change
    // afterwards.
    std::vector<std::string> copy = argv;
    std::vector<char *> args;
    for (std::string &a : copy)
        args.push_back(a.data());
    args.push_back(nullptr);
    // When execv fails, _exit ends the child without flushing stdio text inherited from this
    // process, which could otherwise appear twice.
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, STDOUT_FILENO);
        if (dropErrors) {
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDERR_FILENO);
        }
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    return pid;
}

ProgramRun RunCtl(const std::vector<std::string> &args, const std::string &outPath) {
    std::vector<std::string> argv = args;
    argv.insert(argv.begin(), BuildDir() + "/cli/vexlorctl");
    const auto start = Clock::now();
    const pid_t pid = SpawnProgram(argv, outPath, true);
    int status = 0;
    // After a failed fork pid is -1, which waitpid would take as any child.
    if (pid > 0)
        ::waitpid(pid, &status, 0);
    ProgramRun run;
    run.ms = MicrosSince(start) / 1000.0;
    run.exitCode = pid > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

void PrintAlternationHeading(int labelWidth, const char *labelTitle) {
    std::printf("%-*s %10s %10s %8s %10s %10s\n", labelWidth, labelTitle, "ours", "libmodbus", "ratio",
                "ours p90", "lib p90");
}

void PrintAlternationRow(int labelWidth, const std::string &label, const std::vector<double> &ours,
                         const std::vector<double> &peer, long failed) {
    const double mo = Median(ours), mp = Median(peer);
    std::printf("%-*s %10.1f %10.1f %8.3f %10.1f %10.1f   (goal: ratio <= 1.0)%s\n", labelWidth,
                label.c_str(), mo, mp, mp > 0 ? mo / mp : 0.0, Quantile(ours, 0.9), Quantile(peer, 0.9),
                failed ? (" " + std::to_string(failed) + " exchanges FAILED").c_str() : "");
}

SilentLine::SilentLine() {
    char name[128] = {};
    if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    // Raw mode turns off echo, line editing and newline translation, so binary frames pass
    // unchanged. Close-on-exec keeps programs started later from holding the line open.
    termios tio{};
    ::tcgetattr(slave_, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(slave_, TCSANOW, &tio);
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
    path_ = name;
}

SilentLine::~SilentLine() {
    ::close(slave_);
    ::close(master_);
}

void SilentLine::Send(const std::vector<unsigned char> &bytes) {
    if (::write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        throw std::runtime_error("write to the pseudo-terminal failed");
}

} // namespace vexlor::bench

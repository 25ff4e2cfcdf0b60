#pragma once
// Small helpers shared by the benchmark programs: statistics of samples, a process's CPU time and
// resident memory from /proc, the simulator's counters, a silent pseudo-terminal, runs of vexlorctl,
// and the alternating comparison of two masters.

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace vexlor::bench {

using Clock = std::chrono::steady_clock;

inline double MicrosSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// The median of samples (the mean of the two middle ones for an even count); 0 for none.
double Median(std::vector<double> samples);
// The value below which the given fraction (0..1) of the samples lie (nearest rank); 0 for none.
double Quantile(std::vector<double> samples, double fraction);

// Resident set size of a process (VmRSS), and its peak (VmHWM), in KiB; -1 when it cannot be read.
long ResidentKiB(pid_t pid);
long PeakResidentKiB(pid_t pid);
// User plus system CPU time a running process has used so far, in seconds; -1 when unknown.
double CpuSeconds(pid_t pid);

// The build folder the programs belong to (where sim/, cli/ and app/ executables lie).
std::string BuildDir();

// Wire time of bytes at baud, 10 bits a byte (start, 8 data, stop), in microseconds.
inline double WireMicros(int bytes, int baud) {
    return bytes * 10.0 * 1e6 / baud;
}

// The outcome of one run of a program: its exit status (-1 when it did not exit normally) and its wall
// time in milliseconds.
struct ProgramRun {
    int exitCode = -1;
    double ms = 0;
};

// Starts the program argv[0] with the arguments argv and does not wait for it. Its standard output goes
// to outPath (created or emptied; "/dev/null" drops it); its standard error is dropped when dropErrors,
// else shared with this process. Returns the child's id, or -1 when fork fails; a program that cannot be
// started exits 127.
pid_t SpawnProgram(const std::vector<std::string> &argv, const std::string &outPath, bool dropErrors);

// Runs this build's vexlorctl with args and waits for it to end. Its standard output goes to outPath
// (dropped unless given), its standard error is dropped. The time counts from just before the start to
// the end of the wait, so it includes the program's start-up.
ProgramRun RunCtl(const std::vector<std::string> &args, const std::string &outPath = "/dev/null");

// Calls first and second rounds times each, taking turns; the order swaps every round, so a change of
// machine load during the run cannot favour either.
template <class First, class Second> void TakeTurns(int rounds, First first, Second second) {
    for (int r = 0; r < rounds; ++r) {
        if (r % 2 == 0) {
            first();
            second();
        } else {
            second();
            first();
        }
    }
}

// Times one call of exchange (which returns whether it succeeded) and adds it to samples, in
// microseconds. Returns 1 when the exchange failed, else 0, for a count of failures.
template <class Exchange> long TimeExchange(std::vector<double> &samples, Exchange exchange) {
    const auto start = Clock::now();
    const bool ok = exchange();
    samples.push_back(MicrosSince(start));
    return ok ? 0 : 1;
}

// The table of an alternating comparison of the tool's master with libmodbus's: the heading (first
// column labelTitle, labelWidth wide) and one row a line or exchange, with the medians of both sets of
// samples in microseconds, their ratio (0 when the peer has none), their 90th percentiles and the goal;
// a non-zero failed is named at the end of the row.
void PrintAlternationHeading(int labelWidth, const char *labelTitle);
void PrintAlternationRow(int labelWidth, const std::string &label, const std::vector<double> &ours,
                         const std::vector<double> &peer, long failed);

// A pseudo-terminal whose far end never answers: the slave side is the "device", the master side is
// held open (so the line does not hang up) and never written unless a test asks for it.
class SilentLine {
  public:
    SilentLine();
    ~SilentLine();
    SilentLine(const SilentLine &) = delete;
    SilentLine &operator=(const SilentLine &) = delete;
    const std::string &devicePath() const { return path_; }
    // Bytes "from the drive", waiting for the next read.
    void Send(const std::vector<unsigned char> &bytes);

  private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
};

} // namespace vexlor::bench

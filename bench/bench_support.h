#pragma once
// Small helpers shared by the benchmark programs: statistics of samples, a process's CPU time and
// resident memory from /proc, the simulator's counters, and a silent pseudo-terminal.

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

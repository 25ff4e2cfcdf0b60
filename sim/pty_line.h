#pragma once
// The simulator's end of the serial line: a pseudo-terminal pair in raw mode. The tool opens the
// slave device (/dev/pts/N); the simulator reads and writes the master side. The simulator keeps the
// slave side open as well, so the line does not hang up while no tool has it open.

#include "sim/request_framer.h"

#include <csignal>
#include <string>

namespace vexlor::sim {

class PtyLine {
  public:
    // Opens the pair. Throws std::runtime_error when the system has no pseudo-terminal to give.
    explicit PtyLine(int baud);
    ~PtyLine();
    PtyLine(const PtyLine &) = delete;
    PtyLine &operator=(const PtyLine &) = delete;

    const std::string &devicePath() const { return devicePath_; }
    int masterFd() const { return master_; }

    // Reads what has arrived (non-blocking). Returns the count, 0 when nothing is waiting.
    std::size_t Read(std::uint8_t *buffer, std::size_t size);

    // Writes a reply. With byteTime > 0 every byte leaves at its own time (paced at the line rate).
    // Gives up when the far end has taken nothing for a second, or when stop is set.
    void Write(const Bytes &bytes, Clock::duration byteTime, const volatile std::sig_atomic_t &stop);

  private:
    int master_ = -1;
    int slave_ = -1;
    std::string devicePath_;
};

// Waits until deadline; returns early (false) when stop is set or a signal arrives.
bool WaitUntil(Clock::time_point deadline, const volatile std::sig_atomic_t &stop);

} // namespace vexlor::sim

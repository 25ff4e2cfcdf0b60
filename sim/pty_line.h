#pragma once
// The simulator's end of the serial line: a pseudo-terminal pair in raw mode. The tool opens the
// slave device (/dev/pts/N); the simulator reads and writes the master side. The simulator keeps the
// slave side open as well, so the line does not hang up while no tool has it open.

#include "sim/served_line.h"

#include <csignal>
#include <string>

namespace vexlor::sim {

class PtyLine : public ServedLine {
  public:
    // Opens the pair. Throws std::runtime_error when the system has no pseudo-terminal to give.
    explicit PtyLine(int baud);
    ~PtyLine();
    PtyLine(const PtyLine &) = delete;
    PtyLine &operator=(const PtyLine &) = delete;

    const std::string &devicePath() const { return devicePath_; }
    int PollFd() const override { return master_; }
    std::size_t Read(std::uint8_t *buffer, std::size_t size) override;
    void Write(const Bytes &bytes, Clock::duration byteTime, const volatile std::sig_atomic_t &stop) override;

  private:
    int master_ = -1;
    int slave_ = -1;
    std::string devicePath_;
};

} // namespace vexlor::sim

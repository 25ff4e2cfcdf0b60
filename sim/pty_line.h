#pragma once
// The simulator's end of the serial line: a pseudo-terminal pair in raw mode. The tool opens the
// slave device (/dev/pts/N); the simulator reads and writes the master side. The simulator keeps the
// slave side open as well, so the line does not hang up while no tool has it open.

#include "sim/served_line.h"

#include <csignal>
#include <string>
#include <termios.h>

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
    // Bytes the tool sent while its side of the line was set to another speed than the simulator's are
    // read and dropped: a drive's UART at another rate hears nothing it could take for a request.
    std::size_t Read(std::uint8_t *buffer, std::size_t size) override;
    void Write(const Bytes &bytes, Clock::duration byteTime, const volatile std::sig_atomic_t &stop) override;

  private:
    bool AtOwnRate() const;

    int master_ = -1;
    int slave_ = -1;
    speed_t ownSpeed_ = 0; // B0 for a rate outside the table: then every speed is heard
    std::string devicePath_;
};

} // namespace vexlor::sim

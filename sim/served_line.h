#pragma once
// The simulator's end of a line, whatever carries it: a pseudo-terminal (PtyLine) or a TCP listener
// with one client at a time (TcpServerLine). The poll loop waits on PollFd, reads what arrived and
// writes replies.

#include "sim/request_framer.h"

#include <csignal>
#include <cstddef>
#include <cstdint>

namespace vexlor::sim {

class ServedLine {
  public:
    virtual ~ServedLine() = default;

    // The descriptor to wait on for input.
    virtual int PollFd() const = 0;

    // Reads what has arrived (non-blocking). Returns the count, 0 when nothing is waiting.
    virtual std::size_t Read(std::uint8_t *buffer, std::size_t size) = 0;

    // Writes a reply. With byteTime > 0 every byte leaves at its own time (paced at the line rate).
    // Gives up when the far end has taken nothing for a second, or when stop is set.
    virtual void Write(const Bytes &bytes, Clock::duration byteTime,
                       const volatile std::sig_atomic_t &stop) = 0;

    // Whether the peer changed since the last call (a client came or went): what was buffered from
    // the old one is to be dropped.
    virtual bool TakePeerChange() { return false; }
};

// Writes bytes to fd (non-blocking) as ServedLine::Write describes.
void WritePaced(int fd, const Bytes &bytes, Clock::duration byteTime, const volatile std::sig_atomic_t &stop);

// Waits until deadline; returns early (false) when stop is set or a signal arrives.
bool WaitUntil(Clock::time_point deadline, const volatile std::sig_atomic_t &stop);

} // namespace vexlor::sim

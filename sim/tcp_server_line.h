#pragma once
// The simulator's end of a network line: a TCP listener that serves one client at a time. While no
// client is connected the poll loop waits on the listener and the next client is accepted; when the
// client closes (or resets) the connection, the listener takes the next one. A client that connects
// while another is served waits in the listen queue.

#include "sim/served_line.h"

#include <string>

namespace vexlor::sim {

class TcpServerLine : public ServedLine {
  public:
    // Listens on address:port (a numeric IPv4 or IPv6 address; port 0 takes a free one). Throws
    // std::runtime_error when the address cannot be bound.
    TcpServerLine(const std::string &address, int port);
    ~TcpServerLine() override;
    TcpServerLine(const TcpServerLine &) = delete;
    TcpServerLine &operator=(const TcpServerLine &) = delete;

    // "ADDRESS:PORT" as bound ("[::1]:PORT" for IPv6), with the port the system gave.
    const std::string &boundText() const { return bound_; }

    int PollFd() const override { return client_ >= 0 ? client_ : listener_; }
    std::size_t Read(std::uint8_t *buffer, std::size_t size) override;
    void Write(const Bytes &bytes, Clock::duration byteTime, const volatile std::sig_atomic_t &stop) override;
    bool TakePeerChange() override;

  private:
    void DropClient();

    int listener_ = -1;
    int client_ = -1;
    bool peerChanged_ = false;
    std::string bound_;
};

// Splits "ADDR:PORT", "[V6]:PORT" or "PORT" (address 127.0.0.1). Returns false for anything else or
// a port outside 0..65535.
bool SplitListenAddress(const std::string &text, std::string &address, int &port);

} // namespace vexlor::sim

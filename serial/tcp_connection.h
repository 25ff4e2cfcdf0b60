#pragma once
// One TCP connection of a network line: connect within the time-out, reconnect once before a request
// when the connection went down, and the raw receive and send steps the line's read and write use.

#include "serial/net_socket.h"

#include <cstdint>
#include <string>

namespace vexlor::net {

class TcpConnection {
  public:
    TcpConnection(std::string host, int port) : host_(std::move(host)), port_(port) {}
    ~TcpConnection() { CloseSocket(socket_); }
    TcpConnection(const TcpConnection &) = delete;
    TcpConnection &operator=(const TcpConnection &) = delete;

    // Connects (closing what was open) within the connect time-out. Returns "" on success, else why.
    std::string Connect();

    bool connected() const { return socket_ != kNoSocket; }

    // Before a request: when the connection is down or the peer has closed it, one reconnect.
    // Returns whether the line is connected now.
    bool ReadyForRequest();

    // Sends all bytes. Returns length, or -1 (the connection is then down).
    int Send(const std::uint8_t *data, int length);

    // Waits for bytes until deadline; a failure takes the connection down.
    Readiness Wait(Clock::time_point deadline);

    // Takes up to size bytes that have arrived. Returns the count (> 0); -1 when nothing is there now;
    // 0 when the connection went down (peer closed, reset).
    int Receive(std::uint8_t *buffer, int size);

    // Drops every byte that is waiting now; finds a hang-up on the way.
    void Drain();

    // Closes the socket; the next request reconnects.
    void Drop();

  private:
    std::string host_;
    int port_;
    SocketId socket_ = kNoSocket;
};

} // namespace vexlor::net

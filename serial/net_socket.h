#pragma once
// The system's TCP sockets as the network lines need them, one implementation per platform
// (net_socket_posix.cpp, net_socket_win32.cpp). Every socket is non-blocking; waits happen only in
// WaitReadable and in the bounded loops below, on the monotonic clock.

#include <chrono>
#include <cstdint>
#include <string>

namespace vexlor::net {

using Clock = std::chrono::steady_clock;
using SocketId = std::intptr_t;
constexpr SocketId kNoSocket = -1;

struct ConnectOutcome {
    SocketId socket = kNoSocket; // connected, non-blocking, Nagle off; kNoSocket on failure
    std::string reason;          // on failure: "connection refused", "unknown host gw (host not found)",
                                 // "timed out after 3000 ms"
};

// Resolves host (a name, an IPv4 or an IPv6 address) and connects to port, trying each address the
// resolver gives in turn. Neither the name look-up nor a connect waits beyond deadline: a look-up that
// is still running then is abandoned ("name look-up timed out").
ConnectOutcome ConnectTcp(const std::string &host, int port, Clock::time_point deadline);

enum class Readiness { Ready, TimedOut, Failed };

// Waits until bytes (or the peer's end of stream) can be received, or deadline passes. An error on
// the socket is Failed. Interrupted waits continue with the time that is left.
Readiness WaitReadable(SocketId socket, Clock::time_point deadline);

// Takes what has arrived, up to size bytes, without waiting. Returns the count (> 0); 0 when the peer
// has closed the connection; -1 when nothing is there now; -2 on an error (reset, unplugged network).
int ReceiveNow(SocketId socket, std::uint8_t *buffer, int size);

// Sends all bytes, waiting for room while the system's queue is full. Returns length; -1 on an error
// or when the peer took nothing for stallLimit. Never raises a signal for a closed peer.
int SendAll(SocketId socket, const std::uint8_t *data, int length, Clock::duration stallLimit);

// Whether the peer has closed its side, seen without taking any byte that is waiting.
bool PeerClosed(SocketId socket);

// Closes the socket (kNoSocket is ignored).
void CloseSocket(SocketId socket);

} // namespace vexlor::net

#pragma once
// The system's TCP sockets as the network lines need them, one implementation per platform
// (net_socket_posix.cpp, net_socket_win32.cpp). Every socket is non-blocking; waits happen only in
// WaitReadable and in the bounded loops below, on the monotonic clock.
//
// ConnectTcp is shared (net_connect.cpp: the look-up with its deadline, the reason texts, the walk over
// the addresses); it calls the platform's functions of namespace platform below, which only call the
// system and sort its failures.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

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

namespace vexlor::net::platform {

// One address the resolver gave: its family and the bytes of its sockaddr as the system wrote them.
struct Address {
    int family = 0;
    std::vector<std::uint8_t> bytes;
};

// Why a look-up found no address, in words of our own, so that both platforms say the same.
enum class LookUpProblem {
    kNone,
    kHostNotFound,   // the name is not known (EAI_NONAME, WSAHOST_NOT_FOUND)
    kNoAddress,      // the name is known but has no address to connect to (EAI_NODATA, WSANO_DATA)
    kTryAgain,       // the name server did not answer for now (EAI_AGAIN, WSATRY_AGAIN)
    kResolverFailed, // the name server failed for good (EAI_FAIL, WSANO_RECOVERY)
    kOther,          // anything else; the system's own words go with it
};

struct LookUpResult {
    std::vector<Address> addresses; // in the resolver's order; empty on failure
    LookUpProblem problem = LookUpProblem::kNone;
    std::string systemText; // kOther: the system's words ("error 10093" where it has none)
};

// The resolver's failure code of this platform (getaddrinfo's result) as a problem of ours.
LookUpProblem LookUpProblemOf(int code);

// Starts the system's socket library where it needs starting (once per process, Winsock). Returns ""
// when sockets can be used, else why not.
std::string StartSockets();

// True when host is a numeric IPv4 or IPv6 address, which the resolver answers without waiting.
bool IsNumericHost(const std::string &host);

// The system's look-up of host and port for TCP. Blocks for as long as the resolver takes.
LookUpResult LookUp(const std::string &host, int port);

struct Attempt {
    bool opened = false;         // false when no socket could be made for the address's family
    SocketId socket = kNoSocket; // connected, non-blocking, Nagle off, not inherited; else kNoSocket
    std::string reason;          // on failure the system's words, "timed out" when deadline passed
};

// One connect to address that does not wait beyond deadline. A socket that did not connect is closed.
Attempt ConnectAddress(const Address &address, Clock::time_point deadline);

} // namespace vexlor::net::platform

namespace vexlor::net {

// The reason of a look-up that found no address, in the same words on every platform:
//   "unknown host gw (host not found)", "unknown host gw (the name server did not answer; try again)"
std::string LookUpFailureText(const std::string &host, const platform::LookUpResult &result);

} // namespace vexlor::net

#pragma once
// The system calls behind ConnectTcp (net_connect.cpp), one file per platform: net_socket_posix.cpp
// and net_socket_win32.cpp. net_connect.cpp keeps the look-up with its deadline, the reason texts
// and the walk over the addresses; what is here only calls the system and sorts its failures.

#include "serial/net_socket.h"

#include <cstdint>
#include <string>
#include <vector>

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

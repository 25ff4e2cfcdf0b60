#pragma once
// The system calls behind ConnectTcp (net_connect.cpp), one file per platform: net_socket_posix.cpp
// and net_socket_win32.cpp. net_connect.cpp keeps the look-up with its deadline, the reason texts
// and the walk over the addresses; what is here only calls the system and words its failures.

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

struct LookUpResult {
    std::vector<Address> addresses; // in the resolver's order; empty on failure
    std::string reason;             // on failure: "unknown host gw (Name or service not known)"
};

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

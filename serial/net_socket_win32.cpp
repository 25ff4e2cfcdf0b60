// TCP sockets on Windows (Winsock 2): non-blocking sockets, select on the monotonic clock; the system
// calls behind ConnectTcp (net_connect.cpp runs the look-up on a helper thread).
#include "serial/net_socket.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace vexlor::net {
namespace {

// SOCKET is unsigned; kNoSocket (-1) converts to the same value as INVALID_SOCKET.
SOCKET SocketOf(SocketId socket) {
    return static_cast<SOCKET>(socket);
}

// Winsock needs starting once per process; the library stays loaded until the process ends.
bool StartWinsock() {
    // The static's initializer runs once even when several threads arrive together, and a failed
    // start is remembered too: later calls return false without trying again.
    static const bool started = [] {
        WSADATA data{};
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

// Gives the common connect failures fixed wording; other codes keep their number, so 10093 becomes
// "socket error 10093". ConnectTcp matches "timed out" exactly and replaces it with a text that
// names the allowed time.
std::string ErrorText(int code) {
    switch (code) {
    case WSAECONNREFUSED:
        return "connection refused";
    case WSAEHOSTUNREACH:
        return "no route to host";
    case WSAENETUNREACH:
        return "network is unreachable";
    case WSAETIMEDOUT:
        return "timed out";
    case WSAECONNRESET:
        return "connection reset by peer";
    case WSAEADDRNOTAVAIL:
        return "address not available";
    default:
        return "socket error " + std::to_string(code);
    }
}

timeval SliceUntil(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
    // A passed deadline gives 0, which makes select return at once. With 250 ms left the result is
    // 100000 us, that is tv_sec 0 and tv_usec 100000.
    const long long us = std::clamp<long long>(left, 0, 100000); // slices of 100 ms
    timeval tv{};
    tv.tv_sec = static_cast<long>(us / 1000000);
    tv.tv_usec = static_cast<long>(us % 1000000);
    return tv;
}

enum class Wanted { Read, Write };

// Waits until the socket is ready for what is wanted, or deadline. A failed connect shows in the
// exception set. Returns 1 ready, 0 timed out, -1 failed.
int SelectUntil(SOCKET s, Wanted wanted, Clock::time_point deadline) {
    for (;;) {
        if (Clock::now() >= deadline)
            return 0;
        // select overwrites the sets with its findings, so they are filled again for each slice.
        fd_set ready;
        fd_set failed;
        FD_ZERO(&ready);
        FD_ZERO(&failed);
        FD_SET(s, &ready);
        FD_SET(s, &failed);
        timeval slice = SliceUntil(deadline);
        // Winsock ignores the first argument. Only the set for the wanted direction is passed,
        // while the exception set is watched in both cases.
        const int rc = ::select(0, wanted == Wanted::Read ? &ready : nullptr,
                                wanted == Wanted::Write ? &ready : nullptr, &failed, &slice);
        if (rc < 0)
            return -1;
        // Only a slice has elapsed; the check at the top decides whether the deadline has passed
        // too.
        if (rc == 0)
            continue;
        // The exception set wins when the socket is in both sets.
        return FD_ISSET(s, &failed) ? -1 : 1;
    }
}

bool SetNonBlocking(SOCKET s) {
    u_long on = 1;
    return ::ioctlsocket(s, FIONBIO, &on) == 0;
}

// Returns an empty string on success, otherwise the reason. The socket must already be
// non-blocking, or connect itself would wait without regard to the deadline.
std::string ConnectOne(SOCKET s, const platform::Address &address, Clock::time_point deadline) {
    sockaddr_storage storage{};
    // The copy gives the system an aligned sockaddr, and it fits because LookUp skips entries
    // larger than sockaddr_storage.
    std::memcpy(&storage, address.bytes.data(), address.bytes.size());
    const int addressLength = static_cast<int>(address.bytes.size());
    if (::connect(s, reinterpret_cast<const sockaddr *>(&storage), addressLength) == 0)
        return {};
    const int started = ::WSAGetLastError();
    // WSAEWOULDBLOCK is the normal answer of a non-blocking connect that has begun; other codes,
    // apart from WSAEINPROGRESS, end the attempt here.
    if (started != WSAEWOULDBLOCK && started != WSAEINPROGRESS)
        return ErrorText(started);
    const int rc = SelectUntil(s, Wanted::Write, deadline);
    if (rc == 0)
        return "timed out";
    // select tells only that the connect ended or failed; SO_ERROR supplies the cause for the
    // text.
    int error = 0;
    int length = sizeof error;
    if (::getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char *>(&error), &length) != 0)
        return ErrorText(::WSAGetLastError());
    // Without this substitute, a failure for which the system gives no code would return the empty
    // string that means success.
    if (rc < 0 && error == 0)
        error = WSAECONNREFUSED;
    return error == 0 ? std::string() : ErrorText(error);
}

} // namespace

namespace platform {

// ConnectTcp calls this before anything else, since getaddrinfo and socket fail until Winsock has
// been started.
std::string StartSockets() {
    return StartWinsock() ? std::string() : "the system's socket library did not start";
}

bool IsNumericHost(const std::string &host) {
    addrinfo hints{};
    // With this flag getaddrinfo only parses the text and asks no name server, so the call does
    // not need the helper thread.
    hints.ai_flags = AI_NUMERICHOST;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *list = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &list) != 0)
        return false;
    ::freeaddrinfo(list);
    return true;
}

LookUpProblem LookUpProblemOf(int code) {
    switch (code) {
    case 0:
        return LookUpProblem::kNone;
    case WSAHOST_NOT_FOUND:
        return LookUpProblem::kHostNotFound;
    case WSANO_DATA:
        return LookUpProblem::kNoAddress;
    case WSATRY_AGAIN:
        return LookUpProblem::kTryAgain;
    case WSANO_RECOVERY:
        return LookUpProblem::kResolverFailed;
    default:
        return LookUpProblem::kOther;
    }
}

LookUpResult LookUp(const std::string &host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    // The port is given as digits, so no service name has to be looked up.
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo *list = nullptr;
    const int rc = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &list);
    LookUpResult result;
    if (rc != 0) {
        result.problem = LookUpProblemOf(rc);
        // LookUpFailureText shows this only for problems without wording of their own: code 10093
        // for host gw reads "unknown host gw (error 10093)".
        result.systemText = "error " + std::to_string(rc);
        return result;
    }
    for (const addrinfo *a = list; a; a = a->ai_next) {
        if (a->ai_addrlen > sizeof(sockaddr_storage))
            continue;
        const auto *bytes = reinterpret_cast<const std::uint8_t *>(a->ai_addr);
        // Copies the address bytes, since the list they lie in is freed below.
        result.addresses.push_back({a->ai_family, {bytes, bytes + a->ai_addrlen}});
    }
    ::freeaddrinfo(list);
    return result;
}

Attempt ConnectAddress(const Address &address, Clock::time_point deadline) {
    Attempt attempt;
    const SOCKET s = ::socket(address.family, SOCK_STREAM, IPPROTO_TCP);
    // Leaving opened false tells ConnectTcp that this address family is unusable here, and it
    // moves on to the next address.
    if (s == INVALID_SOCKET) {
        attempt.reason = ErrorText(::WSAGetLastError());
        return attempt;
    }
    attempt.opened = true;
    ::SetHandleInformation(reinterpret_cast<HANDLE>(s), HANDLE_FLAG_INHERIT, 0);
    // Non-blocking mode has to be set before the connect. The attempt's reason stays empty only if
    // both steps succeed, and that decides below whether the socket is kept or closed.
    attempt.reason = SetNonBlocking(s) ? ConnectOne(s, address, deadline) : "socket setup failed";
    if (!attempt.reason.empty()) {
        ::closesocket(s);
        return attempt;
    }
    const BOOL on = TRUE;
    (void)::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char *>(&on), sizeof on);
    // Set only now, so an Attempt with a valid socket is connected and its owner must close it.
    attempt.socket = static_cast<SocketId>(s);
    return attempt;
}

} // namespace platform

Readiness WaitReadable(SocketId socket, Clock::time_point deadline) {
    const int rc = SelectUntil(SocketOf(socket), Wanted::Read, deadline);
    return rc > 0 ? Readiness::Ready : rc == 0 ? Readiness::TimedOut : Readiness::Failed;
}

int ReceiveNow(SocketId socket, std::uint8_t *buffer, int size) {
    // Does not wait because ConnectAddress made the socket non-blocking; no flag on the call
    // ensures it.
    const int n = ::recv(SocketOf(socket), reinterpret_cast<char *>(buffer), size, 0);
    if (n >= 0)
        return n;
    return ::WSAGetLastError() == WSAEWOULDBLOCK ? -1 : -2;
}

int SendAll(SocketId socket, const std::uint8_t *data, int length, Clock::duration stallLimit) {
    int done = 0;
    while (done < length) {
        const int n = ::send(SocketOf(socket), reinterpret_cast<const char *>(data + done), length - done, 0);
        if (n > 0) {
            done += n;
            continue;
        }
        // When the queue is full, waits up to stallLimit for room and then sends the rest. The
        // limit starts anew at each wait, so a slow peer that keeps taking bytes can stretch the
        // total beyond it.
        if (n < 0 && ::WSAGetLastError() == WSAEWOULDBLOCK &&
            SelectUntil(SocketOf(socket), Wanted::Write, Clock::now() + stallLimit) > 0)
            continue;
        // Bytes sent before the failure are not reported, so the message may have gone out in
        // part.
        return -1;
    }
    return done;
}

bool PeerClosed(SocketId socket) {
    char byte = 0;
    const int n = ::recv(SocketOf(socket), &byte, 1, MSG_PEEK);
    // A waiting byte counts as open, so a close behind unread data shows only after that data has
    // been received.
    if (n > 0)
        return false;
    // 0 is the peer's orderly close. WSAEWOULDBLOCK means an idle but open connection, and any
    // other error counts as closed.
    return n == 0 || ::WSAGetLastError() != WSAEWOULDBLOCK;
}

void CloseSocket(SocketId socket) {
    if (socket != kNoSocket)
        ::closesocket(SocketOf(socket));
}

} // namespace vexlor::net

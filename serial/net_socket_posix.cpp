// TCP sockets on POSIX: non-blocking descriptors, poll on the monotonic clock; the system calls
// behind ConnectTcp (net_connect.cpp runs the look-up on a helper thread).
#include "serial/net_socket.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace vexlor::net {
namespace {

int FdOf(SocketId socket) {
    return static_cast<int>(socket);
}

int MsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left + 1, 0, 100)); // slices of 100 ms, rounded up
}

// Waits for events until deadline. Returns the reported events, 0 when the deadline passed.
short PollUntil(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        // Checked before polling, so a deadline already past gives 0 even if the descriptor is
        // ready.
        if (Clock::now() >= deadline)
            return 0;
        pollfd p{fd, events, 0};
        const int rc = ::poll(&p, 1, MsUntil(deadline));
        // An interrupted wait and an elapsed slice both go round again, and the time left is
        // measured afresh.
        if (rc < 0 && errno != EINTR)
            return POLLERR;
        // poll also reports POLLERR, POLLHUP and POLLNVAL unasked, so callers must test bits and
        // not take a nonzero result as the event they wanted.
        if (rc > 0)
            return p.revents;
    }
}

// One connect attempt; "" on success.
std::string ConnectOne(int fd, const platform::Address &address, Clock::time_point deadline) {
    sockaddr_storage storage{};
    // The copy gives the system a properly aligned sockaddr. It fits because LookUp drops
    // addresses larger than sockaddr_storage.
    std::memcpy(&storage, address.bytes.data(), address.bytes.size());
    const auto addressLength = static_cast<socklen_t>(address.bytes.size());
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&storage), addressLength) == 0)
        return {};
    // After EINTR the connect carries on in the background just as with EINPROGRESS, so both are
    // waited for instead of calling connect again.
    if (errno != EINPROGRESS && errno != EINTR)
        return std::strerror(errno);
    const short events = PollUntil(fd, POLLOUT, deadline);
    // ConnectTcp compares the reason with this exact text to put the allowed time in its place;
    // change both together.
    if (events == 0)
        return "timed out";
    // A refused connect also wakes the poll, so being writable proves nothing; SO_ERROR holds the
    // real outcome.
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return std::strerror(errno);
    return error == 0 ? std::string() : std::strerror(error);
}

} // namespace

namespace platform {

std::string StartSockets() {
    return {}; // nothing to start on POSIX
}

bool IsNumericHost(const std::string &host) {
    addrinfo hints{};
    hints.ai_flags = AI_NUMERICHOST;
    // AI_NUMERICHOST makes getaddrinfo parse the text only, without asking a name server, so
    // ConnectTcp can call this outside the helper thread.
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
    case EAI_NONAME:
        return LookUpProblem::kHostNotFound;
#ifdef EAI_NODATA
    // These two codes are not defined on every system, hence the guards; where present they share
    // the result below.
    case EAI_NODATA:
#endif
#ifdef EAI_ADDRFAMILY
    case EAI_ADDRFAMILY:
#endif
        return LookUpProblem::kNoAddress;
    case EAI_AGAIN:
        return LookUpProblem::kTryAgain;
    case EAI_FAIL:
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
    // The port is passed as digits, so no service name is looked up. AI_ADDRCONFIG leaves out
    // address families for which this machine has no address configured.
    hints.ai_flags = AI_NUMERICSERV | AI_ADDRCONFIG;
    addrinfo *list = nullptr;
    const int rc = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &list);
    LookUpResult result;
    if (rc != 0) {
        result.problem = LookUpProblemOf(rc);
        // EAI_SYSTEM means that the actual cause is in errno, so it must be read before another
        // call can change it.
        result.systemText = rc == EAI_SYSTEM ? std::strerror(errno) : ::gai_strerror(rc);
        return result;
    }
    for (const addrinfo *a = list; a; a = a->ai_next) {
        if (a->ai_addrlen > sizeof(sockaddr_storage))
            continue;
        const auto *bytes = reinterpret_cast<const std::uint8_t *>(a->ai_addr);
        // The bytes are copied because the resolver's list is freed before the result is used.
        result.addresses.push_back({a->ai_family, {bytes, bytes + a->ai_addrlen}});
    }
    ::freeaddrinfo(list);
    return result;
}

Attempt ConnectAddress(const Address &address, Clock::time_point deadline) {
    Attempt attempt;
    // Setting both flags at creation leaves no moment in which a child process started by another
    // thread could inherit the descriptor.
    const int fd = ::socket(address.family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
    // opened stays false here, which makes ConnectTcp go straight to the next address without
    // looking at the deadline.
    if (fd < 0) {
        attempt.reason = std::strerror(errno);
        return attempt;
    }
    attempt.opened = true;
    attempt.reason = ConnectOne(fd, address, deadline);
    if (!attempt.reason.empty()) {
        ::close(fd);
        return attempt;
    }
    const int on = 1;
    (void)::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on); // a request leaves at once
    attempt.socket = fd;
    return attempt;
}

} // namespace platform

Readiness WaitReadable(SocketId socket, Clock::time_point deadline) {
    const short events = PollUntil(FdOf(socket), POLLIN, deadline);
    if (events == 0)
        return Readiness::TimedOut;
    // A peer's close shows as readable (the receive then gives 0) or as a hang-up.
    if (events & (POLLIN | POLLHUP))
        return Readiness::Ready;
    // Reached when only error bits are set. An error reported together with POLLIN counts as
    // Ready, and the receive that follows returns it.
    return Readiness::Failed;
}

int ReceiveNow(SocketId socket, std::uint8_t *buffer, int size) {
    for (;;) {
        const ssize_t n = ::recv(FdOf(socket), buffer, static_cast<std::size_t>(size), MSG_DONTWAIT);
        if (n >= 0)
            return static_cast<int>(n);
        if (errno == EINTR)
            continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? -1 : -2;
    }
}

// A return of -1 does not tell how many bytes went out before the failure, so the stream may hold
// part of the message.
int SendAll(SocketId socket, const std::uint8_t *data, int length, Clock::duration stallLimit) {
    int done = 0;
    while (done < length) {
        const ssize_t n = ::send(FdOf(socket), data + done, static_cast<std::size_t>(length - done),
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            done += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The limit starts anew at each wait, so it bounds a pause without progress and not
            // the whole send.
            const short events = PollUntil(FdOf(socket), POLLOUT, Clock::now() + stallLimit);
            if (events & POLLOUT)
                continue;
        }
        return -1;
    }
    return done;
}

bool PeerClosed(SocketId socket) {
    pollfd p{FdOf(socket), static_cast<short>(POLLIN | POLLRDHUP), 0};
    if (::poll(&p, 1, 0) <= 0)
        return false;
    // POLLRDHUP shows that the peer has ended its sending side even while unread bytes are still
    // queued.
    if (p.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL))
        return true;
    std::uint8_t byte = 0;
    return ::recv(FdOf(socket), &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

// The caller's id is not reset. The system may reuse the number, so a second close could hit an
// unrelated descriptor.
void CloseSocket(SocketId socket) {
    if (socket != kNoSocket)
        ::close(FdOf(socket));
}

} // namespace vexlor::net

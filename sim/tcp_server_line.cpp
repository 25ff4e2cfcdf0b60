/*
 * Accepts one TCP client at a time and passes its bytes on without blocking. client_ decides what
 * Read does: while it is -1, Read accepts a connection from the listener, otherwise it takes data
 * from the client. Both an accept and DropClient set peerChanged_, which TakePeerChange hands over
 * once, so the caller has to ask after Read to learn that older buffered bytes came from someone
 * else.
 */
#include "sim/tcp_server_line.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace vexlor::sim {
namespace {

std::string BoundText(int fd) {
    sockaddr_storage storage{};
    socklen_t length = sizeof storage;
    if (::getsockname(fd, reinterpret_cast<sockaddr *>(&storage), &length) != 0)
        return "?";
    char host[INET6_ADDRSTRLEN] = "?";
    int port = 0;
    if (storage.ss_family == AF_INET6) {
        const auto *a = reinterpret_cast<const sockaddr_in6 *>(&storage);
        ::inet_ntop(AF_INET6, &a->sin6_addr, host, sizeof host);
        port = ntohs(a->sin6_port);
        return "[" + std::string(host) + "]:" + std::to_string(port);
    }
    const auto *a = reinterpret_cast<const sockaddr_in *>(&storage);
    ::inet_ntop(AF_INET, &a->sin_addr, host, sizeof host);
    port = ntohs(a->sin_port);
    return std::string(host) + ":" + std::to_string(port);
}

} // namespace

// "[::1]:502" has "]:" at index 4, so the address is the three characters from index 1, "::1", and
// the port text starts at index 6. A text without a colon is all port. address may already be
// overwritten when the result is false.
bool SplitListenAddress(const std::string &text, std::string &address, int &port) {
    std::string portText = text;
    address = "127.0.0.1";
    if (!text.empty() && text.front() == '[') {
        const auto close = text.find("]:");
        if (close == std::string::npos)
            return false;
        address = text.substr(1, close - 1);
        portText = text.substr(close + 2);
    } else if (const auto colon = text.rfind(':'); colon != std::string::npos) {
        address = text.substr(0, colon);
        portText = text.substr(colon + 1);
    }
    // Five digits at most keep std::stoi from overflowing; 70000 still gets through here and is
    // refused by the last line.
    if (address.empty() || portText.empty() || portText.size() > 5 ||
        !std::all_of(portText.begin(), portText.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    port = std::stoi(portText);
    return port <= 65535;
}

TcpServerLine::TcpServerLine(const std::string &address, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV | AI_PASSIVE;
    addrinfo *list = nullptr;
    if (const int rc = ::getaddrinfo(address.c_str(), std::to_string(port).c_str(), &hints, &list); rc != 0)
        throw std::runtime_error("not a numeric address: " + address + " (" + ::gai_strerror(rc) + ")");
    listener_ = ::socket(list->ai_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_TCP);
    const int on = 1;
    const bool ok = listener_ >= 0 &&
                    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) == 0 &&
                    ::bind(listener_, list->ai_addr, list->ai_addrlen) == 0 && ::listen(listener_, 8) == 0;
    // Saved because freeaddrinfo may change errno before the message is built.
    const int savedErrno = errno;
    ::freeaddrinfo(list);
    if (!ok)
        throw std::runtime_error("cannot listen on " + address + ":" + std::to_string(port) + ": " +
                                 std::strerror(savedErrno));
    // Asked of the socket, since bind replaces port 0 with a real one.
    bound_ = BoundText(listener_);
}

TcpServerLine::~TcpServerLine() {
    DropClient();
    if (listener_ >= 0)
        ::close(listener_);
}

void TcpServerLine::DropClient() {
    if (client_ >= 0)
        ::close(client_);
    client_ = -1;
    peerChanged_ = true;
}

std::size_t TcpServerLine::Read(std::uint8_t *buffer, std::size_t size) {
    if (client_ < 0) {
        client_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (client_ >= 0) {
            // Without this, small writes could be held back and joined, which would spoil the
            // byte-by-byte pacing; a failure costs only timing and is ignored.
            const int on = 1;
            (void)::setsockopt(client_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            peerChanged_ = true;
        }
        // Nothing is read yet: after an accept PollFd gives the client, and its data is taken by
        // the next call.
        return 0;
    }
    for (;;) {
        // size must not be 0, since recv would then return 0 and the client would be dropped as
        // closed.
        const ssize_t n = ::recv(client_, buffer, size, 0);
        if (n > 0)
            return static_cast<std::size_t>(n);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return 0;
        DropClient(); // closed or reset: the next client may come
        return 0;
    }
}

void TcpServerLine::Write(const Bytes &bytes, Clock::duration byteTime,
                          const volatile std::sig_atomic_t &stop) {
    if (client_ >= 0)
        WritePaced(client_, bytes, byteTime, stop);
}

bool TcpServerLine::TakePeerChange() {
    const bool changed = peerChanged_;
    peerChanged_ = false;
    return changed;
}

} // namespace vexlor::sim

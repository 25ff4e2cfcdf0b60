/*
 * Holds one socket, and kNoSocket in its place means the line is down. A failed send or wait, or a
 * hang-up found while receiving, goes through Drop; later calls then return at once until Connect
 * or ReadyForRequest dials again.
 */
#include "serial/tcp_connection.h"

#include "serial/network_backend.h"

namespace vexlor::net {

// Rounded to the nearest millisecond, not cut: 1999.6 ms reads as 2000 ms.
std::string TimedOutText(Clock::duration allowed) {
    return "timed out after " +
           std::to_string(std::chrono::round<std::chrono::milliseconds>(allowed).count()) + " ms";
}

std::string TcpConnection::Connect() {
    Drop();
    const ConnectOutcome outcome = ConnectTcp(host_, port_, Clock::now() + NetworkConnectTimeout());
    socket_ = outcome.socket;
    return outcome.reason;
}

bool TcpConnection::ReadyForRequest() {
    if (connected() && PeerClosed(socket_))
        Drop();
    // Not an else: a connection dropped just above is redialled in the same call.
    if (!connected())
        (void)Connect();
    return connected();
}

int TcpConnection::Send(const std::uint8_t *data, int length) {
    if (!connected())
        return -1;
    const int sent = SendAll(socket_, data, length, kTcpSendStallLimit);
    if (sent < 0)
        Drop();
    return sent;
}

Readiness TcpConnection::Wait(Clock::time_point deadline) {
    if (!connected())
        return Readiness::Failed;
    const Readiness ready = WaitReadable(socket_, deadline);
    if (ready == Readiness::Failed)
        Drop();
    return ready;
}

int TcpConnection::Receive(std::uint8_t *buffer, int size) {
    if (!connected())
        return 0;
    const int n = ReceiveNow(socket_, buffer, size);
    // Both results mean the connection is over; -1 passes through and keeps it.
    if (n == 0 || n == -2) {
        Drop();
        return 0;
    }
    return n;
}

void TcpConnection::Drain() {
    // What is waiting now, and no more: a peer that never stops sending cannot hold the drain.
    constexpr int kMostDrained = 64 * 1024;
    std::uint8_t scrap[512];
    // The last pass may overshoot the limit, by less than one scrap buffer.
    for (int drained = 0; drained < kMostDrained;) {
        const int n = Receive(scrap, static_cast<int>(sizeof scrap));
        if (n <= 0)
            break;
        drained += n;
    }
}

void TcpConnection::Drop() {
    CloseSocket(socket_);
    // The system may reuse a closed descriptor's number, so it must not be kept and closed again.
    socket_ = kNoSocket;
}

} // namespace vexlor::net

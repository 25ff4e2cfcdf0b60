#include "serial/network_backend.h"

#include "serial/mbap_frame.h"
#include "serial/net_socket.h"
#include "serial/read_rule.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vexlor {
namespace {
std::atomic<long long> g_connectTimeoutMs{kDefaultConnectTimeout.count()};
} // namespace

namespace net {
namespace {

// One TCP connection of a network line: connect within the time-out, reconnect once before a request
// when the connection went down, and the raw receive and send steps the line's read and write use.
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

std::string TcpConnection::Connect() {
    Drop();
    const ConnectOutcome outcome = ConnectTcp(host_, port_, Clock::now() + NetworkConnectTimeout());
    socket_ = outcome.socket;
    return outcome.reason;
}

bool TcpConnection::ReadyForRequest() {
    if (connected() && PeerClosed(socket_))
        Drop();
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
    for (int drained = 0; drained < kMostDrained;) {
        const int n = Receive(scrap, static_cast<int>(sizeof scrap));
        if (n <= 0)
            break;
        drained += n;
    }
}

void TcpConnection::Drop() {
    CloseSocket(socket_);
    socket_ = kNoSocket;
}

class NetworkLine {
  public:
    virtual ~NetworkLine() = default;
    // Connects for the open. Returns "" on success, else why.
    virtual std::string Connect() = 0;
    virtual int Write(const std::uint8_t *data, int length) = 0;
    virtual int Read(std::uint8_t *buffer, int count, int timeoutMs) = 0;
    virtual void PurgeInput() = 0;
    virtual DroppedInput LastDropped() const { return {}; }
};

// A network line as the backend holds it. Each line is used by one thread at a time, as a serial line
// is.

class RtuOverTcpLine : public NetworkLine {
  public:
    RtuOverTcpLine(std::string host, int port) : connection_(std::move(host), port) {}
    std::string Connect() override { return connection_.Connect(); }
    int Write(const std::uint8_t *data, int length) override;
    int Read(std::uint8_t *buffer, int count, int timeoutMs) override;
    void PurgeInput() override { connection_.Drain(); }

  private:
    TcpConnection connection_;
};

// mbtcp://: RTU requests out as MBAP frames, MBAP replies in as RTU frames.
class ModbusTcpLine : public NetworkLine {
  public:
    ModbusTcpLine(std::string host, int port) : connection_(std::move(host), port) {}
    std::string Connect() override { return connection_.Connect(); }
    int Write(const std::uint8_t *data, int length) override;
    int Read(std::uint8_t *buffer, int count, int timeoutMs) override;
    void PurgeInput() override;
    DroppedInput LastDropped() const override { return dropped_; }

  private:
    // Cuts complete frames off the stream. Returns true when a reply to the last request was taken
    // into reply_; drops other frames; on a header that cannot be Modbus TCP drops the connection.
    bool TakeFrames();
    int DeliverReply(std::uint8_t *buffer, int count);

    TcpConnection connection_;
    std::uint16_t lastTid_ = 0;
    std::optional<std::uint16_t> awaitedTid_; // the request whose reply is still wanted
    std::vector<std::uint8_t> stream_;        // received bytes not yet cut into frames
    std::vector<std::uint8_t> reply_;         // the RTU frame of the reply, not yet read
    std::size_t replyRead_ = 0;
    DroppedInput dropped_; // what the last read received and dropped
};

int RtuOverTcpLine::Write(const std::uint8_t *data, int length) {
    if (!connection_.ReadyForRequest())
        return -1;
    return connection_.Send(data, length);
}

int RtuOverTcpLine::Read(std::uint8_t *buffer, int count, int timeoutMs) {
    const auto totalDeadline = Clock::now() + ReadTotalLimit(count, timeoutMs);
    auto deadline = totalDeadline;
    int got = 0;
    while (got < count && connection_.Wait(deadline) == Readiness::Ready) {
        const int n = connection_.Receive(buffer + got, count - got);
        if (n == 0)
            break; // hang-up: what has arrived is the reply
        if (n > 0) {
            got += n;
            deadline = std::min(totalDeadline, Clock::now() + kTcpByteInterval);
        }
    }
    return got;
}

int ModbusTcpLine::Write(const std::uint8_t *data, int length) {
    if (!connection_.ReadyForRequest())
        return -1;
    // Whatever is still pending belongs to earlier requests; the stream starts afresh at a frame.
    PurgeInput();
    const auto frame = mbap::WrapRtuRequest(data, length, static_cast<std::uint16_t>(lastTid_ + 1));
    if (!frame)
        return length; // a damaged request goes nowhere, as on a gateway; nothing will answer it
    const int sent = connection_.Send(frame->data(), static_cast<int>(frame->size()));
    if (sent < 0)
        return -1;
    awaitedTid_ = ++lastTid_;
    return length;
}

int ModbusTcpLine::DeliverReply(std::uint8_t *buffer, int count) {
    const std::size_t n = std::min(reply_.size() - replyRead_, static_cast<std::size_t>(count));
    std::copy_n(reply_.begin() + static_cast<std::ptrdiff_t>(replyRead_), n, buffer);
    replyRead_ += n;
    if (replyRead_ == reply_.size()) {
        reply_.clear();
        replyRead_ = 0;
    }
    return static_cast<int>(n);
}

bool ModbusTcpLine::TakeFrames() {
    while (stream_.size() >= static_cast<std::size_t>(mbap::kHeaderSize)) {
        const mbap::Header header = mbap::ReadHeader(stream_.data());
        if (!mbap::PlausibleHeader(header)) {
            dropped_ = {DroppedInput::Kind::kBadHeader, static_cast<int>(stream_.size()), 0,
                        header.protocolId, header.length, 0, 0};
            PurgeInput();
            connection_.Drop(); // out of step: the next request reconnects
            return false;
        }
        const std::size_t frameSize = static_cast<std::size_t>(mbap::kHeaderSize - 1 + header.length);
        if (stream_.size() < frameSize)
            return false;
        const bool wanted = awaitedTid_ && header.transactionId == *awaitedTid_;
        if (!wanted)
            dropped_ = {DroppedInput::Kind::kOtherTransaction, static_cast<int>(frameSize), 0, 0, 0,
                        header.transactionId, awaitedTid_.value_or(0)};
        if (wanted) {
            reply_ = mbap::RtuFrameOf(stream_.data(), header);
            replyRead_ = 0;
            awaitedTid_.reset(); // a duplicate of this reply is dropped
        }
        stream_.erase(stream_.begin(), stream_.begin() + static_cast<std::ptrdiff_t>(frameSize));
        if (wanted)
            return true;
    }
    return false;
}

int ModbusTcpLine::Read(std::uint8_t *buffer, int count, int timeoutMs) {
    if (!reply_.empty())
        return DeliverReply(buffer, count); // the rest of a complete reply
    dropped_ = {};
    const auto totalDeadline = Clock::now() + ReadTotalLimit(count, timeoutMs);
    auto deadline = totalDeadline;
    std::uint8_t chunk[mbap::kMaxFrameSize];
    while (connection_.Wait(deadline) == Readiness::Ready) {
        // The stream never holds more than one frame and the start of the next.
        const int room = static_cast<int>(std::min(sizeof chunk, 2 * sizeof chunk - stream_.size()));
        const int n = connection_.Receive(chunk, room);
        if (n == 0)
            break; // hang-up: an incomplete frame is no reply
        if (n < 0)
            continue;
        stream_.insert(stream_.end(), chunk, chunk + n);
        if (TakeFrames())
            return DeliverReply(buffer, count);
        if (!connection_.connected())
            break;
        // The byte interval runs while a frame is incomplete; a dropped frame is not a reply.
        deadline = stream_.empty() ? totalDeadline : std::min(totalDeadline, Clock::now() + kTcpByteInterval);
    }
    if (!stream_.empty()) {
        const bool whole = stream_.size() >= static_cast<std::size_t>(mbap::kHeaderSize);
        dropped_ = {DroppedInput::Kind::kIncomplete, static_cast<int>(stream_.size()),
                    whole ? mbap::kHeaderSize - 1 + mbap::ReadHeader(stream_.data()).length : 0, 0, 0, 0, 0};
    }
    return 0;
}

void ModbusTcpLine::PurgeInput() {
    connection_.Drain();
    stream_.clear();
    reply_.clear();
    replyRead_ = 0;
}

// The network lines by handle. A line is used by one thread at a time; the map is shared by all of them.
} // namespace
} // namespace net

namespace {

using net::NetworkLine;

class NetworkBackend : public LineBackend {
  public:
    LineOpenResult Open(const PortTextTarget &target, int) override {
        std::shared_ptr<NetworkLine> line;
        if (target.kind == PortTextKind::RtuOverTcp)
            line = std::make_shared<net::RtuOverTcpLine>(target.host, target.tcpPort);
        else if (target.kind == PortTextKind::ModbusTcp)
            line = std::make_shared<net::ModbusTcpLine>(target.host, target.tcpPort);
        if (!line)
            return Failed("not a network line");
        if (const std::string why = line->Connect(); !why.empty())
            return Failed(why);
        std::lock_guard<std::mutex> lock(mutex_);
        const PortHandle handle = nextHandle_++;
        lines_[handle] = std::move(line);
        return LineOpenResult{handle, {}};
    }

    bool Close(PortHandle handle) override {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_.erase(handle) == 1;
    }

    int Write(PortHandle handle, const std::uint8_t *data, int length) override {
        const auto line = Find(handle);
        return line ? line->Write(data, length) : -1;
    }

    int Read(PortHandle handle, std::uint8_t *buffer, int count, int timeoutMs) override {
        const auto line = Find(handle);
        return line ? line->Read(buffer, count, timeoutMs) : 0;
    }

    void PurgeInput(PortHandle handle) override {
        if (const auto line = Find(handle))
            line->PurgeInput();
    }

    DroppedInput LastDroppedInput(PortHandle handle) override {
        const auto line = Find(handle);
        return line ? line->LastDropped() : DroppedInput{};
    }

  private:
    static LineOpenResult Failed(const std::string &why) {
        LineOpenResult result;
        result.report.reason = PortOpenReason::kNetwork;
        result.report.detail = why;
        return result;
    }

    // A shared reference, so that a close on another thread cannot destroy a line in use.
    std::shared_ptr<NetworkLine> Find(PortHandle handle) {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto it = lines_.find(handle);
        return it == lines_.end() ? nullptr : it->second;
    }

    std::mutex mutex_;
    PortHandle nextHandle_ = kFirstNetworkHandle;
    std::map<PortHandle, std::shared_ptr<NetworkLine>> lines_;
};

} // namespace

void SetNetworkConnectTimeout(std::chrono::milliseconds timeout) {
    g_connectTimeoutMs = timeout.count() > 0 ? timeout.count() : kDefaultConnectTimeout.count();
}

std::chrono::milliseconds NetworkConnectTimeout() {
    return std::chrono::milliseconds(g_connectTimeoutMs.load());
}

LineBackend &NetworkLineBackend() {
    static NetworkBackend backend;
    return backend;
}

bool IsNetworkHandle(PortHandle handle) {
    return handle >= kFirstNetworkHandle;
}

} // namespace vexlor

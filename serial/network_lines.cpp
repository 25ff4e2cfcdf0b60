#include "serial/network_lines.h"

#include "serial/mbap_frame.h"
#include "serial/network_backend.h"
#include "serial/read_rule.h"

#include <algorithm>

namespace vexlor::net {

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
            PurgeInput();
            connection_.Drop(); // out of step: the next request reconnects
            return false;
        }
        const std::size_t frameSize = static_cast<std::size_t>(mbap::kHeaderSize - 1 + header.length);
        if (stream_.size() < frameSize)
            return false;
        const bool wanted = awaitedTid_ && header.transactionId == *awaitedTid_;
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
    return 0;
}

void ModbusTcpLine::PurgeInput() {
    connection_.Drain();
    stream_.clear();
    reply_.clear();
    replyRead_ = 0;
}

} // namespace vexlor::net

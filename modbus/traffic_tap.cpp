/*
 * Forwards the line calls to a wrapped backend and turns what passes into events for a sink. Write
 * stores the request and marks it pending, Read and ReadWithin hand their bytes to Received, and
 * FlushReply turns the collected bytes into one event. A reply has no end mark here, so it is
 * reported only when the next Write, PurgeInput, Close, Flush or ReportDiscarded shows that the
 * exchange is over. The mutex guards the map and the sink calls; it is released around the inner
 * backend's calls, so each method looks its exchange up again afterwards.
 */
#include "modbus/traffic_tap.h"

#include "common/modbus_crc16.h"
#include "modbus/frame_summary.h"

#include <algorithm>
#include <utility>

namespace vexlor {
namespace {

// A reply fails when nothing came or its last two bytes are not the CRC of the others.
bool ReplyFailed(const std::vector<std::uint8_t> &reply) {
    // The length test comes first so that the CRC is computed over at least one byte. For 01 83 02
    // c0 f1, n is 5 and the CRC covers the first 3 bytes; an exception reply with a correct CRC
    // therefore does not count as failed.
    const int n = static_cast<int>(reply.size());
    return n < 3 || ModbusCrc16(reply.data(), n - 2) != ReceivedCrc(reply.data(), n);
}

} // namespace

// Callers hold mutex_. A sink must not call back into a tap method that locks, because std::mutex
// is not recursive. The event is a local, so a sink that keeps it has to copy it.
void TrafficTap::Emit(Clock::time_point when, TrafficDirection direction, std::vector<std::uint8_t> bytes,
                      std::string summary, bool failed) {
    TrafficEvent event;
    event.when = when;
    event.direction = direction;
    event.bytes = std::move(bytes);
    event.summary = std::move(summary);
    event.failed = failed;
    sink_.OnTraffic(event);
}

// Reports at most one event, then resets the exchange, so a second call in a row reports nothing.
// A pending request gives an event even when no bytes came; without one, only stray bytes do. The
// old request stays stored but is not read until Write replaces it.
void TrafficTap::FlushReply(Exchange &x) {
    if (x.requestPending) {
        // The summary and the verdict are taken from x.reply before it is moved into the event.
        std::string summary = SummarizeReply(x.reply.data(), static_cast<int>(x.reply.size()),
                                             x.request.data(), static_cast<int>(x.request.size()));
        const bool failed = ReplyFailed(x.reply);
        // The epoch value of waitEnd means that no read has ended empty yet; only then does the
        // time of the flush stand in.
        const Clock::time_point when = !x.reply.empty()                ? x.replyTime
                                       : x.waitEnd != Clock::time_point{} ? x.waitEnd
                                                                          : Clock::now();
        Emit(when, TrafficDirection::Received, std::move(x.reply), std::move(summary), failed);
    } else if (!x.reply.empty()) {
        Emit(x.replyTime, TrafficDirection::Received, std::move(x.reply), "received without a request",
             ReplyFailed(x.reply));
    }
    // The moved-from vector has no guaranteed content, so it is cleared before new bytes are
    // collected.
    x.requestPending = false;
    x.reply.clear();
    x.waitEnd = {};
}

// Events come out in handle order, not in order of time.
void TrafficTap::Flush() {
    const std::lock_guard<std::mutex> lock(mutex_);
    for (auto &[handle, exchange] : exchanges_)
        FlushReply(exchange);
}

void TrafficTap::ReportDiscarded(PortHandle handle, const std::string &note) {
    const std::lock_guard<std::mutex> lock(mutex_);
    Exchange &x = exchanges_[handle];
    if (x.requestPending)
        FlushReply(x); // bytes after a request are its reply, as always
    // After the flush above the reply is empty, so a call with a request still pending reports the
    // reply first and then the note with no bytes.
    const Clock::time_point when = x.reply.empty() ? Clock::now() : x.replyTime;
    Emit(when, TrafficDirection::Received, std::move(x.reply), note, false);
    x.reply.clear();
}

LineOpenResult TrafficTap::Open(const PortTextTarget &line, int baudRate) {
    LineOpenResult opened = inner_.Open(line, baudRate);
    const PortHandle handle = opened.handle;
    const std::lock_guard<std::mutex> lock(mutex_);
    // The assignment replaces whatever was left under a reused handle value. A failed open has
    // handle 0 and gets no entry, only the note.
    if (handle)
        exchanges_[handle] = Exchange{};
    Emit(Clock::now(), TrafficDirection::Note, {},
         (handle ? "open " : "cannot open ") + LineName(line) + " at " + std::to_string(baudRate) + " bit/s",
         handle == 0);
    return opened;
}

bool TrafficTap::Close(PortHandle handle) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto it = exchanges_.find(handle);
        // The entry goes before the inner close: once the handle is closed, another thread's Open
        // may get the same value, and erasing later would remove the new line's exchange.
        if (it != exchanges_.end()) {
            FlushReply(it->second);
            exchanges_.erase(it);
        }
    }
    const bool closed = inner_.Close(handle);
    const std::lock_guard<std::mutex> lock(mutex_);
    Emit(Clock::now(), TrafficDirection::Note, {}, closed ? "close" : "close failed", !closed);
    return closed;
}

int TrafficTap::Write(PortHandle handle, const std::uint8_t *data, int length) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // The new request ends the previous exchange, so its reply is reported before this request
        // is.
        FlushReply(exchanges_[handle]);
    }
    // Taken before the write, so the event carries the time the sending began, not when a blocking
    // write returned.
    const auto when = Clock::now();
    // The write may block; other lines go on meanwhile.
    const int written = inner_.Write(handle, data, length);
    const std::lock_guard<std::mutex> lock(mutex_);
    Exchange &x = exchanges_[handle];
    // Keeps at most 4096 bytes, and none for a negative length. The stored copy is needed later,
    // when FlushReply summarizes the reply against it; that is why Emit below gets a copy too.
    x.request.assign(data, data + std::clamp(length, 0, static_cast<int>(kMaxTrafficFrame)));
    std::string summary = SummarizeRequest(x.request.data(), static_cast<int>(x.request.size()));
    if (written < 0)
        summary += " (write failed: not sent)";
    else if (written < length)
        summary += " (only " + std::to_string(written) + " bytes written)";
    Emit(when, TrafficDirection::Sent, x.request, std::move(summary), written < length);
    // A partly written request still awaits a reply. After a failed write nothing is pending, so
    // bytes that arrive then are reported as received without a request.
    x.requestPending = written > 0;
    return written;
}

int TrafficTap::Read(PortHandle handle, std::uint8_t *buffer, int count, int timeoutMs) {
    // The wait happens outside the lock: another line's exchange goes on meanwhile.
    const int n = inner_.Read(handle, buffer, count, timeoutMs);
    Received(handle, buffer, n);
    return n;
}

int TrafficTap::ReadWithin(PortHandle handle, std::uint8_t *buffer, int count, int totalMs) {
    const int n = inner_.ReadWithin(handle, buffer, count, totalMs);
    Received(handle, buffer, n);
    return n;
}

void TrafficTap::Received(PortHandle handle, const std::uint8_t *buffer, int n) {
    if (n <= 0) {
        const std::lock_guard<std::mutex> lock(mutex_);
        Exchange &x = exchanges_[handle];
        if (x.requestPending && x.reply.empty() && x.waitEnd == Clock::time_point{})
            x.waitEnd = Clock::now(); // the request's wait ended here with nothing
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        Exchange &x = exchanges_[handle];
        if (x.reply.empty())
            x.replyTime = Clock::now();
        // With 4090 bytes collected there is room for 6, so a read of 10 adds only the first 6.
        // Only the logged copy is cut; the caller's buffer and count stay as they were.
        const std::size_t room = kMaxTrafficFrame - std::min(kMaxTrafficFrame, x.reply.size());
        x.reply.insert(x.reply.end(), buffer, buffer + std::min(static_cast<std::size_t>(n), room));
    }
}

void TrafficTap::PurgeInput(PortHandle handle) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Flushed first, so the finished reply is logged before the purge, and a Write that
        // follows finds nothing left to report.
        FlushReply(exchanges_[handle]);
    }
    inner_.PurgeInput(handle);
}

} // namespace vexlor

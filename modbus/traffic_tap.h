#pragma once
// Every frame on the line as it passes the serial backend seam: a request written, the reply that
// arrived after it (or its absence), opens and closes. The tap sits between the port table and the
// platform's backend, so the CLI's --log and the window's traffic monitor see every exchange without
// any change to the transactions; replies that fail their checks (no reply, bad CRC, exception replies,
// short frames) are reported as well as good ones.
//
// A reply is what arrived between one request and the next request, purge, close or Flush, in one or
// more reads; its time is when the read that brought its first bytes returned. No reply is stamped
// when the request's first read ended without a byte (its time-out), not when the next request comes. Each open handle keeps
// its own pending exchange, so lines used from several threads do not mix (the sink is called under the
// tap's lock, one event at a time).

#include "serial/line_backend.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace vexlor {

enum class TrafficDirection {
    Note,     // open or close of a device: only the text
    Sent,     // a request written to the line
    Received, // what came back (empty bytes: no reply)
};

struct TrafficEvent {
    std::chrono::system_clock::time_point when;
    TrafficDirection direction = TrafficDirection::Note;
    std::vector<std::uint8_t> bytes; // the frame (at most kMaxTrafficFrame bytes are kept)
    std::string summary;             // the decoded frame (modbus/frame_summary.h) or the note's text
    bool failed = false;             // no reply, a CRC mismatch, a failed write, open or close
};

// Replies are bounded by the reads' counts; this bounds what a babbling line can pile up between two
// requests.
constexpr std::size_t kMaxTrafficFrame = 4096;

class TrafficSink {
  public:
    virtual ~TrafficSink() = default;
    virtual void OnTraffic(const TrafficEvent &event) = 0;
};

class TrafficTap : public LineBackend {
  public:
    // Wraps inner; both inner and sink must outlive the tap.
    TrafficTap(LineBackend &inner, TrafficSink &sink) : inner_(inner), sink_(sink) {}
    TrafficTap(const TrafficTap &) = delete;
    TrafficTap &operator=(const TrafficTap &) = delete;

    // Reports the replies still pending (those whose next request has not come yet).
    void Flush();

    // Reports what arrived on handle since its last request, purge, close or Flush as bytes a command
    // read only to drop them, with note as the summary ("< 55 aa | discarded before the save: ...";
    // "< - | ..." when nothing came), instead of as a reply. Call Flush first, so that the reply of the
    // last request is reported as a reply.
    void ReportDiscarded(PortHandle handle, const std::string &note);

    LineOpenResult Open(const PortTextTarget &line, int baudRate) override;
    bool Close(PortHandle handle) override;
    int Write(PortHandle handle, const std::uint8_t *data, int length) override;
    int Read(PortHandle handle, std::uint8_t *buffer, int count, int timeoutMs) override;
    int ReadWithin(PortHandle handle, std::uint8_t *buffer, int count, int totalMs) override;
    bool Gone(PortHandle handle) override { return inner_.Gone(handle); }
    void PurgeInput(PortHandle handle) override;
    int InputWaiting(PortHandle handle) override { return inner_.InputWaiting(handle); }
    DroppedInput LastDroppedInput(PortHandle handle) override { return inner_.LastDroppedInput(handle); }

  private:
    using Clock = std::chrono::system_clock;
    struct Exchange {
        bool requestPending = false; // a request went out; its reply is collected in reply
        std::vector<std::uint8_t> request;
        std::vector<std::uint8_t> reply;
        Clock::time_point replyTime{};
        Clock::time_point waitEnd{}; // when the first read after the request came back empty-handed
    };
    void Emit(Clock::time_point when, TrafficDirection direction, std::vector<std::uint8_t> bytes,
              std::string summary, bool failed);
    void FlushReply(Exchange &exchange); // with mutex_ held
    void Received(PortHandle handle, const std::uint8_t *buffer, int n);

    LineBackend &inner_;
    TrafficSink &sink_;
    std::mutex mutex_;
    std::map<PortHandle, Exchange> exchanges_;
};

// The --log line of an event (without the line end):
//   2024-05-01T12:34:56.789Z open /dev/ttyUSB0 at 9600 bit/s
//   2024-05-01T12:34:56.790Z > 01 03 0b b8 00 04 c7 c8 | slave 1, 03 read holding registers, ...
//   2024-05-01T12:34:56.815Z < 01 83 02 c0 f1 | slave 1, exception to 03: code 02 illegal data address, ...
//   2024-05-01T12:34:58.815Z < - | no reply
std::string TrafficLogLine(const TrafficEvent &event);

// The frame's bytes as the log writes them: " 01 03 ..." (a leading space per byte), " -" for none.
std::string TrafficBytesText(const std::vector<std::uint8_t> &bytes);

} // namespace vexlor

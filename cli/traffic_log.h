#pragma once
// --log FILE: every request written to the line and every reply read from it, byte for byte, with a
// timestamp and a decoded summary. It sits between the port table and the platform's serial backend,
// so every command is logged without any change to the transactions, and replies that fail their
// checks (bad CRC, exception replies, short frames) are logged as well as good ones.
//
// Lines (appended; one per request, reply, open and close):
//   2024-05-01T12:34:56.789Z open /dev/ttyUSB0 at 9600 bit/s
//   2024-05-01T12:34:56.790Z > 01 03 0b b8 00 04 c7 c8 | slave 1, 03 read holding registers, ...
//   2024-05-01T12:34:56.815Z < 01 83 02 c0 f1 | slave 1, exception to 03: code 02 illegal data address, ...
//   2024-05-01T12:34:58.815Z < - | no reply
// A reply is what arrived between one request and the next request, purge or close, in one or more
// reads; its time is when the read that brought its first bytes returned.

#include "serial/serial_backend.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace vexlor::cli {

class TrafficLog : public SerialBackend {
  public:
    // Wraps inner (which must outlive this object). Call OpenFile before installing it.
    explicit TrafficLog(SerialBackend &inner) : inner_(inner) {}
    ~TrafficLog() override;
    TrafficLog(const TrafficLog &) = delete;
    TrafficLog &operator=(const TrafficLog &) = delete;

    // Opens path for appending (created with mode 0644). Returns false with error set.
    bool OpenFile(const std::string &path, std::string &error);

    // Writes the reply still pending, if any.
    void Flush();

    PortHandle Open(const std::string &devicePath, int baudRate) override;
    bool Close(PortHandle handle) override;
    int Write(PortHandle handle, const std::uint8_t *data, int length) override;
    int Read(PortHandle handle, std::uint8_t *buffer, int count, int timeoutMs) override;
    void PurgeInput(PortHandle handle) override;

  private:
    using Clock = std::chrono::system_clock;
    void Line(Clock::time_point when, const std::string &text);
    void FlushReply();

    SerialBackend &inner_;
    std::FILE *file_ = nullptr;
    bool requestPending_ = false; // a request went out; its reply is collected in reply_
    std::vector<std::uint8_t> request_;
    std::vector<std::uint8_t> reply_;
    Clock::time_point replyTime_{};
};

} // namespace vexlor::cli

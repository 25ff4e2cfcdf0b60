#pragma once
// The two kinds of network line behind NetworkSerialBackend (serial/network_backend.h describes their
// behaviour). Each line is used by one thread at a time, as a serial line is.

#include "serial/tcp_connection.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vexlor::net {

class NetworkLine {
  public:
    virtual ~NetworkLine() = default;
    // Connects for the open. Returns "" on success, else why.
    virtual std::string Connect() = 0;
    virtual int Write(const std::uint8_t *data, int length) = 0;
    virtual int Read(std::uint8_t *buffer, int count, int timeoutMs) = 0;
    virtual void PurgeInput() = 0;
};

// tcp://: the bytes as they are.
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
};

} // namespace vexlor::net

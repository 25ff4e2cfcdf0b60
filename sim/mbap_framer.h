#pragma once
// Cuts a Modbus TCP byte stream into request frames by the MBAP header's length field: 6 header bytes
// and length more (unit id and PDU). A header that cannot be Modbus TCP (protocol id not 0, length
// outside 2..254) gives an incomplete frame of what is buffered, which the drive drops with a resync
// (everything buffered goes). Arbitrary bytes are safe: the buffer holds at most one frame and the last read.

#include "sim/request_framer.h"

namespace vexlor::sim {

class MbapFramer : public FrameCutter {
  public:
    static constexpr std::size_t kMaxFrame = 6 + 254;

    void Push(const std::uint8_t *data, std::size_t n, Clock::time_point now) override;
    std::optional<RequestFrame> Next(Clock::time_point now) override;
    void DiscardUntilSilence(Clock::time_point) override { buffer_.clear(); }
    // Frames end by their length, never by silence.
    std::optional<Clock::duration> UntilSilence(Clock::time_point) const override { return std::nullopt; }
    void Reset() override { buffer_.clear(); }

  private:
    Bytes buffer_;
};

} // namespace vexlor::sim

#pragma once
// Cuts the byte stream from the master into request frames, as a slave on the line does.
// A frame ends when its length is known and reached (functions 1 to 6: 8 bytes; 15 and 16: 9 plus
// the byte count in byte 6), or else when the line has been silent for the inter-frame gap. Bytes of
// a known-length frame that stops short before the gap are handed out as an incomplete frame, to be
// dropped. After a bad frame the caller may discard everything up to the next silence, as a slave
// regains the frame start. Arbitrary bytes are safe: no frame is longer than 256 bytes (a longer one is
// cut there and handed out as incomplete), and once Next has nothing, fewer than 256 bytes wait.

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace vexlor::sim {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;

struct RequestFrame {
    Bytes bytes;
    bool complete = true;
};

// What the poll loop needs of a framer: RTU framing here, MBAP framing in sim/mbap_framer.h.
class FrameCutter {
  public:
    virtual ~FrameCutter() = default;
    virtual void Push(const std::uint8_t *data, std::size_t n, Clock::time_point now) = 0;
    // The next frame, if one has ended by now.
    virtual std::optional<RequestFrame> Next(Clock::time_point now) = 0;
    // Drops what is buffered and whatever arrives until the line has been silent for the gap.
    virtual void DiscardUntilSilence(Clock::time_point now) = 0;
    // How long until the silence rule may end a pending frame (nullopt: nothing pending).
    virtual std::optional<Clock::duration> UntilSilence(Clock::time_point now) const = 0;
    // Forgets everything: a new peer starts at a frame.
    virtual void Reset() = 0;
};

class RequestFramer : public FrameCutter {
  public:
    static constexpr std::size_t kMaxFrame = 256;

    explicit RequestFramer(Clock::duration gap) : gap_(gap) {}

    void Push(const std::uint8_t *data, std::size_t n, Clock::time_point now) override;
    std::optional<RequestFrame> Next(Clock::time_point now) override;
    void DiscardUntilSilence(Clock::time_point now) override;
    std::optional<Clock::duration> UntilSilence(Clock::time_point now) const override;
    void Reset() override {
        buffer_.clear();
        discarding_ = false;
    }

  private:
    Bytes buffer_;
    Clock::duration gap_;
    Clock::time_point lastByte_{};
    bool discarding_ = false;
};

} // namespace vexlor::sim

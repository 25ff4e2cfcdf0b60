#include "sim/request_framer.h"

namespace vexlor::sim {
namespace {

constexpr std::size_t kLengthPending = static_cast<std::size_t>(-1);

// Length of a request by its function code; 0 while unknown (too few bytes, or a function whose
// length this slave does not derive, which then ends by silence).
std::size_t ExpectedLengthOf(const Bytes &bytes) {
    if (bytes.size() < 2)
        return 0;
    const std::uint8_t function = bytes[1];
    if (function >= 1 && function <= 6)
        return 8;
    if (function == 15 || function == 16)
        return bytes.size() >= 7 ? 9u + bytes[6] : kLengthPending;
    return 0;
}

} // namespace

void RequestFramer::Push(const std::uint8_t *data, std::size_t n, Clock::time_point now) {
    if (n == 0)
        return;
    if (discarding_ && now - lastByte_ >= gap_)
        discarding_ = false;
    lastByte_ = now;
    if (discarding_)
        return;
    buffer_.insert(buffer_.end(), data, data + n);
}

std::optional<RequestFrame> RequestFramer::Next(Clock::time_point now) {
    if (buffer_.empty())
        return std::nullopt;
    const std::size_t expected = ExpectedLengthOf(buffer_);
    RequestFrame frame;
    // A byte count that makes the frame longer than any RTU frame is not cut by length: such a frame
    // ends as an over-long one below, the same whether its bytes came at once or one by one.
    if (expected != 0 && expected <= kMaxFrame && buffer_.size() >= expected) {
        frame.bytes.assign(buffer_.begin(), buffer_.begin() + static_cast<long>(expected));
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<long>(expected));
        return frame;
    }
    const bool silent = now - lastByte_ >= gap_;
    if (!silent && buffer_.size() < kMaxFrame)
        return std::nullopt;
    // A known-length frame cut short, an over-long one, or a frame of another function ended by silence.
    const std::size_t take = buffer_.size() < kMaxFrame ? buffer_.size() : kMaxFrame;
    frame.bytes.assign(buffer_.begin(), buffer_.begin() + static_cast<long>(take));
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<long>(take));
    frame.complete = silent && expected == 0;
    return frame;
}

void RequestFramer::DiscardUntilSilence(Clock::time_point now) {
    buffer_.clear();
    discarding_ = true;
    lastByte_ = now;
}

std::optional<Clock::duration> RequestFramer::UntilSilence(Clock::time_point now) const {
    if (buffer_.empty())
        return std::nullopt;
    const Clock::duration waited = now - lastByte_;
    return waited >= gap_ ? Clock::duration::zero() : gap_ - waited;
}

} // namespace vexlor::sim

/*
 * Gathers stream bytes and cuts them by the MBAP length field; the time arguments go unused
 * because byte counts alone end a frame. The caller pushes what it read, then calls Next until it
 * returns nothing.
 */
#include "sim/mbap_framer.h"

#include <algorithm>

namespace vexlor::sim {

void MbapFramer::Push(const std::uint8_t *data, std::size_t n, Clock::time_point) {
    buffer_.insert(buffer_.end(), data, data + n);
}

std::optional<RequestFrame> MbapFramer::Next(Clock::time_point) {
    if (buffer_.size() < 7)
        return std::nullopt;
    const unsigned protocol = static_cast<unsigned>(buffer_[2] << 8 | buffer_[3]);
    const std::size_t length = static_cast<std::size_t>(buffer_[4] << 8 | buffer_[5]);
    RequestFrame frame;
    if (protocol != 0 || length < 2 || length > 254) {
        frame.bytes.assign(buffer_.begin(),
                           buffer_.begin() + static_cast<long>(std::min(buffer_.size(), kMaxFrame)));
        frame.complete = false;
        buffer_.clear();
        return frame;
    }
    // The length field counts from the unit id on, so a value of 6 makes a frame of 12 bytes.
    const std::size_t size = 6 + length;
    if (buffer_.size() < size)
        return std::nullopt;
    frame.bytes.assign(buffer_.begin(), buffer_.begin() + static_cast<long>(size));
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<long>(size));
    return frame;
}

} // namespace vexlor::sim

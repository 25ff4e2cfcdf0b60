/*
 * Plays a borrowed byte script back as serial reads: Feed sets the position and Read moves it
 * forward, so the fed bytes must outlive the reads.
 */
#include "fuzz/scripted_backend.h"

#include <algorithm>
#include <cstring>

namespace vexlor::fuzz {

void ScriptedBackend::Feed(const std::uint8_t *data, std::size_t size) {
    data_ = data;
    size_ = size;
}

int ScriptedBackend::Read(PortHandle, std::uint8_t *buffer, int count, int) {
    if (size_ == 0)
        return 0;
    const std::size_t wanted = data_[0];
    ++data_;
    --size_;
    // With script 05 AA BB and count 8, wanted is 5 but two bytes remain, so n is 2.
    const std::size_t n = std::min({wanted, size_, static_cast<std::size_t>(count)});
    std::memcpy(buffer, data_, n);
    data_ += n;
    size_ -= n;
    return static_cast<int>(n);
}

} // namespace vexlor::fuzz

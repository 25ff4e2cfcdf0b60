#pragma once
// A serial backend that hands out given bytes as whatever the device "sends", for fuzzing the
// transactions with arbitrary replies.

#include "serial/line_backend.h"

#include <cstddef>
#include <cstdint>

namespace vexlor::fuzz {

class ScriptedBackend : public LineBackend {
  public:
    void Feed(const std::uint8_t *data, std::size_t size);
    LineOpenResult Open(const PortTextTarget &, int) override { return {1, {}}; }
    bool Close(PortHandle) override { return true; }
    int Write(PortHandle, const std::uint8_t *, int length) override { return length; }
    // Each read takes a length byte from the script, then up to that many (and up to count) bytes.
    int Read(PortHandle, std::uint8_t *buffer, int count, int timeoutMs) override;
    void PurgeInput(PortHandle) override {}

  private:
    const std::uint8_t *data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace vexlor::fuzz

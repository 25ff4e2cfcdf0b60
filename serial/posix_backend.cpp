// Placeholder until the termios backend lands.
#include "serial/serial_backend.h"

namespace vexlor {
namespace {
class NullBackend : public SerialBackend {
  public:
    PortHandle Open(const std::string&, int) override { return 0; }
    bool Close(PortHandle) override { return true; }
    int Write(PortHandle, const std::uint8_t*, int) override { return -1; }
    int Read(PortHandle, std::uint8_t*, int, int) override { return 0; }
    void PurgeInput(PortHandle) override {}
};
} // namespace

SerialBackend& PlatformSerialBackend() {
    static NullBackend backend;
    return backend;
}
} // namespace vexlor

#include "serial/serial_backend.h"

#include "serial/network_backend.h"

namespace vexlor {

SerialBackend &DeviceSerialBackend(); // defined by the platform's device backend file

namespace {

// The platform's own backend: network lines (tcp://, mbtcp://) to the network backend, every other
// path to the platform's devices. Calls on an open line go by its handle.
class PlatformBackend : public SerialBackend {
  public:
    PortHandle Open(const std::string &devicePath, int baudRate) override {
        return (IsNetworkPortText(devicePath) ? NetworkSerialBackend() : DeviceSerialBackend())
            .Open(devicePath, baudRate);
    }
    bool Close(PortHandle handle) override { return Of(handle).Close(handle); }
    int Write(PortHandle handle, const std::uint8_t *data, int length) override {
        return Of(handle).Write(handle, data, length);
    }
    int Read(PortHandle handle, std::uint8_t *buffer, int count, int timeoutMs) override {
        return Of(handle).Read(handle, buffer, count, timeoutMs);
    }
    int ReadWithin(PortHandle handle, std::uint8_t *buffer, int count, int totalMs) override {
        return Of(handle).ReadWithin(handle, buffer, count, totalMs);
    }
    void PurgeInput(PortHandle handle) override { Of(handle).PurgeInput(handle); }
    bool Gone(PortHandle handle) override { return Of(handle).Gone(handle); }

  private:
    static SerialBackend &Of(PortHandle handle) {
        return IsNetworkHandle(handle) ? NetworkSerialBackend() : DeviceSerialBackend();
    }
};

SerialBackend *g_installed = nullptr;

} // namespace

SerialBackend &CurrentSerialBackend() {
    static PlatformBackend platform;
    return g_installed ? *g_installed : platform;
}

void SetSerialBackend(SerialBackend *backend) {
    g_installed = backend;
}

} // namespace vexlor

#include "serial/serial_backend.h"

namespace vexlor {

SerialBackend &PlatformSerialBackend(); // defined by the platform's backend file

namespace {
SerialBackend *g_installed = nullptr;
}

SerialBackend &CurrentSerialBackend() {
    return g_installed ? *g_installed : PlatformSerialBackend();
}

void SetSerialBackend(SerialBackend *backend) {
    g_installed = backend;
}

} // namespace vexlor

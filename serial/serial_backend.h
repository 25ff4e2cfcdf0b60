#pragma once
// The device calls behind the port table: serial devices through one implementation per platform
// (posix_backend.cpp on Linux, win32_backend.cpp on Windows), network lines (tcp://, mbtcp://) through
// the network backend (serial/network_backend.h); the platform's backend routes between them.
// The table logic (slots, mutexes, index checks, the notifier) is shared; a backend only talks to
// devices. Tests and fuzzers install a backend of their own with SetSerialBackend.

#include "serial/port_table.h"

#include <cstdint>
#include <string>

namespace vexlor {

class SerialBackend {
  public:
    virtual ~SerialBackend() = default;

    // Opens the device exclusively, raw 8-N-1 without flow control, at baudRate where the driver
    // takes it (a refused speed is ignored), discards pending input and output.
    // Returns a non-zero handle, or 0 when the device cannot be opened; before returning 0 it tells the
    // open report why (NoteOpenFailure, serial/port_open_report.h), and a refused speed of a port that
    // opens is noted with NoteSpeedRefused.
    virtual PortHandle Open(const std::string &devicePath, int baudRate) = 0;

    // Closes the device. Returns false when closing failed.
    virtual bool Close(PortHandle handle) = 0;

    // Writes all bytes (blocking). Returns the count written, or -1 on an error.
    virtual int Write(PortHandle handle, const std::uint8_t *data, int length) = 0;

    // Reads with the table's time-out rule (see ReadPort). count >= 1. Returns the count received.
    virtual int Read(PortHandle handle, std::uint8_t *buffer, int count, int timeoutMs) = 0;

    // Reads as Read, but ends at the latest totalMs after it started (see ReadPortWithin). count >= 1.
    // This default cannot end earlier than Read's 30 ms per byte: it is Read with what is left of
    // totalMs after them. The platform's backends end at totalMs.
    virtual int ReadWithin(PortHandle handle, std::uint8_t *buffer, int count, int totalMs) {
        const int left = totalMs - 30 * count;
        return Read(handle, buffer, count, left > 0 ? left : 0);
    }

    // Whether the device is gone: hung up, unplugged, its handle no longer valid. Never waits. This
    // default knows no such state.
    virtual bool Gone(PortHandle handle) {
        (void)handle;
        return false;
    }

    // Drops pending input: every byte that has arrived and not been read, so that the next read sees
    // only what comes after. Never waits for the line to fall silent. Called before every request
    // (a late reply or the trailing bytes of one exchange must not be taken for the next one's reply).
    virtual void PurgeInput(PortHandle handle) = 0;
};

// The backend the table uses; the platform's own (devices and network lines) unless a test installed
// another.
SerialBackend &CurrentSerialBackend();

// Installs a backend (nullptr restores the platform's own). The caller keeps it alive while installed.
void SetSerialBackend(SerialBackend *backend);

} // namespace vexlor

#pragma once
// The calls behind the port table, for every kind of line it opens: serial devices through one backend
// per platform (posix_backend.cpp on Linux, win32_backend.cpp on Windows) and network lines (tcp://,
// mbtcp://) through the network backend (serial/network_backend.h); the table's own backend routes each
// call to the one that holds the line. The table logic (slots, mutexes, index checks, the notifier) is
// shared; a backend only talks to its lines. Tests and fuzzers install a backend of their own with
// SetLineBackend (serial/port_table.h).

#include "serial/port_open_report.h"
#include "serial/port_text.h"

#include <cstdint>

namespace vexlor {

// Handle of an open line as the backend gives it; 0 means "no port".
using PortHandle = std::intptr_t;

// What an open gives: the handle (0 when the line did not open) and, in the report, why it failed or
// that the driver refused the speed. The table adds the line's name and COM number to the report.
struct LineOpenResult {
    PortHandle handle = 0;
    PortOpenReport report;
};

// What a line received in its last read and did not hand over: a Modbus TCP line checks each frame
// before the core sees it, so a read that gives 0 bytes may still have received something.
struct DroppedInput {
    enum class Kind {
        kNone,             // nothing was dropped
        kBadHeader,        // a header that cannot be Modbus TCP: the stream was dropped, the connection closed
        kOtherTransaction, // a whole reply to another request (another transaction id)
        kIncomplete,       // a frame was still arriving when the read ended
    };
    Kind kind = Kind::kNone;
    int bytes = 0;                // bytes received and dropped
    int frameBytes = 0;           // kIncomplete: the whole frame's length by its header (0: no whole header)
    std::uint16_t protocol = 0;   // kBadHeader: the header's protocol id and length field
    std::uint16_t length = 0;
    std::uint16_t transaction = 0; // kOtherTransaction: the reply's transaction id and the one awaited
    std::uint16_t awaited = 0;
};

class LineBackend {
  public:
    virtual ~LineBackend() = default;

    // Opens line: a device (kind DevicePath; the table has resolved a COM number to its device) or a
    // network line, as the port text rule read it (serial/port_text.h). A device is opened exclusively,
    // raw 8-N-1 without flow control, at baudRate where the driver takes it (a refused speed is noted in
    // the report and otherwise ignored); pending input and output are discarded. A network line is
    // connected. A failed open gives handle 0 and the reason in the report.
    virtual LineOpenResult Open(const PortTextTarget &line, int baudRate) = 0;

    // Closes the line. Returns false when closing failed.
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

    // Whether the line is gone: hung up, unplugged, its handle no longer valid. Never waits. This
    // default knows no such state.
    virtual bool Gone(PortHandle handle) {
        (void)handle;
        return false;
    }

    // How many bytes have arrived and not been read, as far as the device tells at once; never waits.
    // The exchanges ask before each request whether the line is clean (serial/quiet_line.h). This
    // default cannot tell and says 0.
    virtual int InputWaiting(PortHandle handle) {
        (void)handle;
        return 0;
    }

    // What the last read on the line dropped instead of handing it over. Never waits. This default (a
    // serial line hands over every byte) says nothing.
    virtual DroppedInput LastDroppedInput(PortHandle handle) {
        (void)handle;
        return {};
    }

    // Drops pending input: every byte that has arrived and not been read, so that the next read sees
    // only what comes after. Never waits for the line to fall silent. Called before every request
    // (a late reply or the trailing bytes of one exchange must not be taken for the next one's reply).
    virtual void PurgeInput(PortHandle handle) = 0;
};

// The backend the port table's operations use: the platform's own (devices and network lines, routed
// by port_table.cpp) unless a test installed another with SetLineBackend (nullptr restores the
// platform's own). The caller keeps an installed backend alive while it is installed.
LineBackend &CurrentLineBackend();
void SetLineBackend(LineBackend *backend);

} // namespace vexlor

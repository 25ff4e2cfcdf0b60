// The serial backend on Win32: COM devices opened for overlapped input and output. Every call waits
// for its own completion, so the table stays a plain blocking interface. The read time-out rule is the
// driver's: the communication time-outs set before each read end it.
#include "common/utf16.h"
#include "serial/line_backend.h"

#include <windows.h>

#include <string>

namespace vexlor {
namespace {

HANDLE HandleOf(PortHandle handle) {
    return reinterpret_cast<HANDLE>(handle);
}

void SetTimeouts(HANDLE port, DWORD interval, DWORD readMultiplier, DWORD readConstant, DWORD writeMultiplier,
                 DWORD writeConstant) {
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = interval;
    timeouts.ReadTotalTimeoutMultiplier = readMultiplier;
    timeouts.ReadTotalTimeoutConstant = readConstant;
    timeouts.WriteTotalTimeoutMultiplier = writeMultiplier;
    timeouts.WriteTotalTimeoutConstant = writeConstant;
    ::SetCommTimeouts(port, &timeouts);
}

// Clears a pending line error (a break, an overrun) that would otherwise stop the next transfer.
void ClearLineError(HANDLE port) {
    DWORD errors = 0;
    COMSTAT status{};
    ::ClearCommError(port, &errors, &status);
}

// 8-N-1 at baudRate; flow control and special characters stay as the driver has them. A speed the
// driver refuses leaves the old one, and the open goes on. Returns false when the driver refused.
bool SetLineFormat(HANDLE port, int baudRate) {
    DCB dcb{};
    dcb.DCBlength = sizeof(DCB);
    if (!::GetCommState(port, &dcb))
        return true; // no control block to change: the driver's settings stay
    dcb.BaudRate = static_cast<DWORD>(baudRate);
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    return ::SetCommState(port, &dcb) != 0;
}

// A COM device that another program holds answers "access denied"; there are no per-user rights.
PortOpenReason ReasonOf(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
        return PortOpenReason::kNoSuchDevice;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_BUSY:
        return PortOpenReason::kBusy;
    default:
        return PortOpenReason::kOther;
    }
}

// A manual-reset event, not signalled, in an otherwise zero overlapped record; closed with the object.
class OverlappedCall {
  public:
    OverlappedCall() { overlapped_.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr); }
    ~OverlappedCall() {
        if (overlapped_.hEvent)
            ::CloseHandle(overlapped_.hEvent);
    }
    OverlappedCall(const OverlappedCall &) = delete;
    OverlappedCall &operator=(const OverlappedCall &) = delete;

    OVERLAPPED *get() { return &overlapped_; }
    HANDLE event() const { return overlapped_.hEvent; }

  private:
    OVERLAPPED overlapped_{};
};

class Win32SerialBackend : public LineBackend {
  public:
    LineOpenResult Open(const PortTextTarget &line, int baudRate) override {
        LineOpenResult result;
        const std::wstring path = Widen(line.devicePath); // device paths travel as UTF-8
        if (path.empty()) {
            result.report.reason = PortOpenReason::kNoSuchPort;
            return result;
        }
        const HANDLE port =
            ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                          FILE_FLAG_OVERLAPPED | FILE_ATTRIBUTE_NORMAL, nullptr);
        if (port == INVALID_HANDLE_VALUE || port == nullptr) {
            const DWORD error = ::GetLastError();
            result.report.reason = ReasonOf(error);
            result.report.systemError = static_cast<int>(error);
            return result;
        }
        // Every read replaces these; the write time-outs apply only to writes before the first read.
        SetTimeouts(port, 65535, 10, 100, 100, 100);
        ::SetCommMask(port, EV_RXCHAR);
        result.report.speedRefused = !SetLineFormat(port, baudRate);
        ::SetupComm(port, kQueueBytes, kQueueBytes);
        ::PurgeComm(port, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR);
        result.handle = reinterpret_cast<PortHandle>(port);
        return result;
    }

    bool Close(PortHandle handle) override { return ::CloseHandle(HandleOf(handle)) != 0; }

    int Write(PortHandle handle, const std::uint8_t *data, int length) override {
        const HANDLE port = HandleOf(handle);
        OverlappedCall call;
        ClearLineError(port);
        DWORD written = 0;
        if (!::WriteFile(port, data, static_cast<DWORD>(length), &written, call.get())) {
            if (::GetLastError() != ERROR_IO_PENDING)
                return -1; // the table shows the write-error message
            written = 0;
            ::GetOverlappedResult(port, call.get(), &written, TRUE);
        }
        return static_cast<int>(written);
    }

    int Read(PortHandle handle, std::uint8_t *buffer, int count, int timeoutMs) override {
        // A negative time-out counts as 0 (as a DWORD it would mean almost fifty days).
        const DWORD timeout = timeoutMs > 0 ? static_cast<DWORD>(timeoutMs) : 0;
        // 30 ms between bytes, 30 ms per byte plus the caller's time-out in all; no write time-out.
        return TimedRead(handle, buffer, count, 30, timeout);
    }

    // An unplugged adapter makes the status calls fail with an invalid-handle or access error.
    bool Gone(PortHandle handle) override {
        DWORD errors = 0;
        COMSTAT status{};
        return !::ClearCommError(HandleOf(handle), &errors, &status);
    }

    int ReadWithin(PortHandle handle, std::uint8_t *buffer, int count, int totalMs) override {
        return TimedRead(handle, buffer, count, 0, totalMs > 0 ? static_cast<DWORD>(totalMs) : 0);
    }

    void PurgeInput(PortHandle handle) override {
        ::PurgeComm(HandleOf(handle), PURGE_RXABORT | PURGE_RXCLEAR);
    }

    int InputWaiting(PortHandle handle) override {
        DWORD errors = 0;
        COMSTAT status{};
        return ::ClearCommError(HandleOf(handle), &errors, &status) ? static_cast<int>(status.cbInQue) : 0;
    }

  private:
    // A read that the driver ends by its time-outs: 30 ms between bytes, perByteMs per byte plus
    // timeout in all.
    static int TimedRead(PortHandle handle, std::uint8_t *buffer, int count, DWORD perByteMs, DWORD timeout) {
        const HANDLE port = HandleOf(handle);
        SetTimeouts(port, 30, perByteMs, timeout, 0, 0);
        OverlappedCall call;
        ClearLineError(port);
        DWORD got = 0;
        if (!::ReadFile(port, buffer, static_cast<DWORD>(count), &got, call.get())) {
            got = 0;
            if (::GetLastError() == ERROR_IO_PENDING) {
                // The driver ends the read by the time-outs above; the wait on the event only comes first.
                if (call.event())
                    ::WaitForSingleObject(call.event(), timeout);
                ::GetOverlappedResult(port, call.get(), &got, TRUE);
            }
        }
        return static_cast<int>(got);
    }

    static constexpr DWORD kQueueBytes = 1024; // driver queue in each direction
};

} // namespace

LineBackend &DeviceLineBackend() {
    static Win32SerialBackend backend;
    return backend;
}

} // namespace vexlor

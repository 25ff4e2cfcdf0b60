#include "serial/port_table.h"

#include "serial/network_backend.h"
#include "serial/port_directory.h"

#include <array>
#include <memory>
#include <optional>
#include <utility>

namespace vexlor {

LineBackend &DeviceLineBackend(); // defined by the platform's device backend file

const char *const kWriteErrorText = "无效句柄，请查看串口是否已经打开!";

namespace {

std::array<PortSlot, kPortSlotCount> g_table{};
// One recursive mutex per slot serialises writes; the same thread may take it again (a write from a
// nested event loop while a write-error message is shown).
std::array<std::shared_ptr<std::recursive_mutex>, kPortSlotCount> g_mutex;
std::function<void(const std::string &)> g_writeErrorNotifier;
// Lines opened from several threads (vexlorctl runs lines in parallel) take their slots under this
// lock. A slot being opened is reserved, so the lock is not held while a backend opens (a network
// line may take its whole connect time-out).
std::mutex g_tableMutex;
std::array<bool, kPortSlotCount> g_reserved{};

bool ValidIndex(int slot) {
    return static_cast<unsigned>(slot) < static_cast<unsigned>(kPortSlotCount);
}

// With g_tableMutex held.
int FirstFreeSlot() {
    for (int i = 0; i < kPortSlotCount; ++i)
        if (g_table[i].bOpen == 0 && !g_reserved[i])
            return i;
    return -2;
}

int ReserveSlot() {
    const std::lock_guard<std::mutex> lock(g_tableMutex);
    const int slot = FirstFreeSlot();
    if (slot >= 0)
        g_reserved[slot] = true;
    return slot;
}

void Unreserve(int slot) {
    const std::lock_guard<std::mutex> lock(g_tableMutex);
    g_reserved[slot] = false;
}

// The platform's own backend: network lines to the network backend, devices to the platform's device
// backend. Calls on an open line go by its handle.
class PlatformBackend : public LineBackend {
  public:
    LineOpenResult Open(const PortTextTarget &line, int baudRate) override {
        return (IsNetworkLine(line) ? NetworkLineBackend() : DeviceLineBackend()).Open(line, baudRate);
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
    int InputWaiting(PortHandle handle) override { return Of(handle).InputWaiting(handle); }
    DroppedInput LastDroppedInput(PortHandle handle) override { return Of(handle).LastDroppedInput(handle); }
    bool Gone(PortHandle handle) override { return Of(handle).Gone(handle); }

  private:
    static LineBackend &Of(PortHandle handle) {
        return IsNetworkHandle(handle) ? NetworkLineBackend() : DeviceLineBackend();
    }
};

LineBackend *g_installed = nullptr;

PortOpenResult Refused(PortOpenReport report, PortOpenReason reason, int slot) {
    report.reason = reason;
    return PortOpenResult{slot, std::move(report)};
}

} // namespace

PortOpenResult OpenLine(const PortTextTarget &line, int baudRate, const void *owner) {
    PortOpenReport report;
    report.comNumber = line.kind == PortTextKind::ComNumber ? line.comNumber : 0;
    {
        const std::lock_guard<std::mutex> lock(g_tableMutex);
        if (FirstFreeSlot() < 0)
            return Refused(std::move(report), PortOpenReason::kTableFull, -2);
    }
    // A COM number reaches the backend as the device it maps to.
    const PortTextTarget opened =
        line.kind == PortTextKind::ComNumber ? DeviceLine(ResolveComPort(line.comNumber)) : line;
    report.device = LineName(opened);
    if (opened.kind == PortTextKind::DevicePath && opened.devicePath.empty())
        return Refused(std::move(report), PortOpenReason::kNoSuchPort, -1);
    const int slot = ReserveSlot();
    if (slot < 0)
        return Refused(std::move(report), PortOpenReason::kTableFull, slot);
    LineOpenResult result = CurrentLineBackend().Open(opened, baudRate);
    result.report.device = report.device;
    result.report.comNumber = report.comNumber;
    if (result.handle == 0) {
        if (result.report.reason == PortOpenReason::kNone) // a backend that gives no reason
            result.report.reason = PortOpenReason::kOther;
        Unreserve(slot);
        return PortOpenResult{-1, std::move(result.report)};
    }
    const std::lock_guard<std::mutex> lock(g_tableMutex);
    g_reserved[slot] = false;
    PortSlot &s = g_table[slot];
    s.nPort = report.comNumber;
    s.nBaudRate = baudRate;
    s.nParity = 0;
    s.nByteSize = 8;
    s.nStopBits = 0;
    s.hComm = result.handle;
    s.bOpen = 1;
    s.pOwner = owner;
    s.lineName = report.device;
    s.needsQuietLine = true; // a reply meant for an earlier opener may still be on its way
    g_mutex[slot] = std::make_shared<std::recursive_mutex>();
    return PortOpenResult{slot, std::move(result.report)};
}

PortSlot *SerialPortTable() {
    return g_table.data();
}

void ResetPortTable() {
    const std::lock_guard<std::mutex> lock(g_tableMutex);
    for (PortSlot &s : g_table) {
        s.nPort = 0;
        s.nBaudRate = 9600;
        s.nParity = 0;
        s.nByteSize = 8;
        s.nStopBits = 0;
        s.hComm = 0;
        s.bOpen = 0;
        s.pOwner = nullptr;
        s.lineName.clear();
        s.needsQuietLine = false;
    }
}

int OpenPort(int port, int baudRate, const void *owner) {
    return OpenLine(ComLine(port), baudRate, owner).slot;
}

int OpenPortPath(const std::string &devicePath, int baudRate, const void *owner) {
    return OpenLine(DeviceLine(devicePath), baudRate, owner).slot;
}

int OpenPortByText(std::string_view text, int baudRate, const void *owner) {
    const std::optional<PortTextTarget> line = ParsePortText(text);
    return line ? OpenLine(*line, baudRate, owner).slot : -1;
}

int ClosePort(int slot) {
    if (!ValidIndex(slot))
        return 0;
    const std::lock_guard<std::mutex> lock(g_tableMutex);
    PortSlot &s = g_table[slot];
    if (s.bOpen == 1 && CurrentLineBackend().Close(s.hComm)) {
        g_mutex[slot].reset();
        s.hComm = 0;
        s.bOpen = 0;
        s.lineName.clear();
        return 1;
    }
    // A slot that holds no port, or a close that failed: only the mutex goes.
    if (s.bOpen == 0)
        g_mutex[slot].reset();
    return -1;
}

int WritePort(int slot, const std::uint8_t *data, int length) {
    if (!ValidIndex(slot) || g_table[slot].hComm == 0 || !g_mutex[slot])
        return 0;
    // Hold our own reference: a close from a nested event loop must not destroy a mutex we hold.
    const std::shared_ptr<std::recursive_mutex> mutex = g_mutex[slot];
    std::lock_guard<std::recursive_mutex> lock(*mutex);
    if (length <= 0)
        return 0;
    const int written = CurrentLineBackend().Write(g_table[slot].hComm, data, length);
    if (written < 0) {
        if (g_writeErrorNotifier)
            g_writeErrorNotifier(kWriteErrorText);
        return 0;
    }
    return written;
}

int ReadPort(int slot, std::uint8_t *buffer, int count, int timeoutMs) {
    if (!ValidIndex(slot) || g_table[slot].hComm == 0 || count <= 0)
        return 0;
    return CurrentLineBackend().Read(g_table[slot].hComm, buffer, count, timeoutMs);
}

int ReadPortWithin(int slot, std::uint8_t *buffer, int count, int totalMs) {
    if (!ValidIndex(slot) || g_table[slot].hComm == 0 || count <= 0)
        return 0;
    return CurrentLineBackend().ReadWithin(g_table[slot].hComm, buffer, count, totalMs < 0 ? 0 : totalMs);
}

bool PortIsGone(int slot) {
    return ValidIndex(slot) && g_table[slot].hComm != 0 && CurrentLineBackend().Gone(g_table[slot].hComm);
}

int PortInputWaiting(int slot) {
    if (!ValidIndex(slot) || g_table[slot].hComm == 0)
        return 0;
    return CurrentLineBackend().InputWaiting(g_table[slot].hComm);
}

DroppedInput PortDroppedInput(int slot) {
    if (!ValidIndex(slot) || g_table[slot].hComm == 0)
        return {};
    return CurrentLineBackend().LastDroppedInput(g_table[slot].hComm);
}

void PurgePortInput(int slot) {
    if (ValidIndex(slot) && g_table[slot].hComm != 0)
        CurrentLineBackend().PurgeInput(g_table[slot].hComm);
}

LineBackend &CurrentLineBackend() {
    static PlatformBackend platform;
    return g_installed ? *g_installed : platform;
}

void SetLineBackend(LineBackend *backend) {
    g_installed = backend;
}

void SetWriteErrorNotifier(std::function<void(const std::string &)> notifier) {
    g_writeErrorNotifier = std::move(notifier);
}

} // namespace vexlor

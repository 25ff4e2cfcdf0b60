#include "serial/port_table.h"

#include "serial/port_directory.h"
#include "serial/port_open_report.h"
#include "serial/serial_backend.h"

#include <array>
#include <memory>

namespace vexlor {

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

int OpenInSlot(const std::string &path, int port, int baudRate, const void *owner) {
    BeginPortOpenReport(path, port);
    if (path.empty()) {
        const std::lock_guard<std::mutex> lock(g_tableMutex);
        NoteTableOpenFailure(FirstFreeSlot() < 0 ? PortOpenReason::kTableFull : PortOpenReason::kNoSuchPort);
        return FirstFreeSlot() < 0 ? -2 : -1;
    }
    const int slot = ReserveSlot();
    if (slot < 0) {
        NoteTableOpenFailure(PortOpenReason::kTableFull);
        return slot;
    }
    const PortHandle handle = CurrentSerialBackend().Open(path, baudRate);
    if (handle == 0) {
        if (LastPortOpenReport().reason == PortOpenReason::kNone) // a backend that gives no reason
            NoteOpenFailure(PortOpenReason::kOther, 0);
        Unreserve(slot);
        return -1;
    }
    const std::lock_guard<std::mutex> lock(g_tableMutex);
    g_reserved[slot] = false;
    PortSlot &s = g_table[slot];
    s.nPort = port;
    s.nBaudRate = baudRate;
    s.nParity = 0;
    s.nByteSize = 8;
    s.nStopBits = 0;
    s.hComm = handle;
    s.bOpen = 1;
    s.pOwner = owner;
    s.devicePath = path;
    g_mutex[slot] = std::make_shared<std::recursive_mutex>();
    return slot;
}

} // namespace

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
        s.devicePath.clear();
    }
}

int OpenPort(int port, int baudRate, const void *owner) {
    bool full = false;
    {
        const std::lock_guard<std::mutex> lock(g_tableMutex);
        full = FirstFreeSlot() < 0;
    }
    if (full) {
        BeginPortOpenReport({}, port);
        NoteTableOpenFailure(PortOpenReason::kTableFull);
        return -2;
    }
    return OpenInSlot(ResolveComPort(port), port, baudRate, owner);
}

int OpenPortPath(const std::string &devicePath, int baudRate, const void *owner) {
    return OpenInSlot(devicePath, 0, baudRate, owner);
}

int ClosePort(int slot) {
    if (!ValidIndex(slot))
        return 0;
    const std::lock_guard<std::mutex> lock(g_tableMutex);
    PortSlot &s = g_table[slot];
    if (s.bOpen == 1 && CurrentSerialBackend().Close(s.hComm)) {
        g_mutex[slot].reset();
        s.hComm = 0;
        s.bOpen = 0;
        s.devicePath.clear();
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
    const int written = CurrentSerialBackend().Write(g_table[slot].hComm, data, length);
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
    return CurrentSerialBackend().Read(g_table[slot].hComm, buffer, count, timeoutMs);
}

int ReadPortWithin(int slot, std::uint8_t *buffer, int count, int totalMs) {
    if (!ValidIndex(slot) || g_table[slot].hComm == 0 || count <= 0)
        return 0;
    return CurrentSerialBackend().ReadWithin(g_table[slot].hComm, buffer, count, totalMs < 0 ? 0 : totalMs);
}

bool PortIsGone(int slot) {
    return ValidIndex(slot) && g_table[slot].hComm != 0 && CurrentSerialBackend().Gone(g_table[slot].hComm);
}

void PurgePortInput(int slot) {
    if (ValidIndex(slot) && g_table[slot].hComm != 0)
        CurrentSerialBackend().PurgeInput(g_table[slot].hComm);
}

void SetWriteErrorNotifier(std::function<void(const std::string &)> notifier) {
    g_writeErrorNotifier = std::move(notifier);
}

} // namespace vexlor

#pragma once
// The serial port table: up to ten open serial ports, named by slot index 0..9, with five blocking
// operations. The module knows nothing of Modbus and shows nothing itself: a write error is handed to
// the notifier that the application installs (SetWriteErrorNotifier).
//
// Every operation runs on the caller's thread and blocks until it has completed. Slot indices are
// compared as unsigned numbers, so any negative index counts as outside 0..9.
//
// A "port" is a line: a serial device or a network line (tcp://, mbtcp://, serial/port_text.h). The
// calls to it sit behind a LineBackend (serial/line_backend.h): POSIX termios or overlapped COM devices,
// and sockets. Tests and fuzzers may install their own backend.

#include "serial/line_backend.h"
#include "serial/port_open_report.h"
#include "serial/port_text.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace vexlor {

constexpr int kPortSlotCount = 10;

struct PortSlot {
    std::int32_t nPort = 0;       // n of COMn as opened (0 for a slot opened by device path)
    std::int32_t nBaudRate = 0;   // line speed asked for, bit/s
    std::int32_t nParity = 0;     // 0 = none
    std::int32_t nByteSize = 0;   // data bits
    std::int32_t nStopBits = 0;   // 0 = one stop bit
    PortHandle hComm = 0;         // 0 while the slot holds no port
    std::int32_t bOpen = 0;       // 1 while the slot holds an open port
    const void *pOwner = nullptr; // the window (or other owner) that opened the port; never read back
    std::string lineName;         // the device or network line the slot was opened on (LineName)
    // Set by the open and after an exchange that failed, cleared after a good one: the next request
    // first waits for a quiet line (serial/quiet_line.h), since the line may still carry the rest of a
    // reply that nobody reads any more. The slot's exchanges run on one thread at a time.
    bool needsQuietLine = false;
};

// The one table of the process (static storage; all fields zero before the first reset).
// Slot records may be read directly (the parameter read purges the receive queue of hComm); only the
// operations below change them.
PortSlot *SerialPortTable();

// Puts every slot into its reset state: nPort 0, nBaudRate 9600, nParity 0, nByteSize 8, nStopBits 0,
// hComm 0, bOpen 0, pOwner none, needsQuietLine false. Does not close devices that are still open.
void ResetPortTable();

// What an open gives: the slot index as OpenPort gives it, and the report of why it failed or what the
// driver refused (serial/port_open_report.h).
struct PortOpenResult {
    int slot = -1;
    PortOpenReport report;
};

// Opens the line a port text was read into (ParsePortText, serial/port_text.h) at baudRate, 8-N-1, and
// records it in the first free slot. COMn is resolved by the port directory (serial/port_directory.h).
// The slot is 0..9; -2 when all ten slots are in use (nothing is opened); -1 when the line does not
// exist, is busy, is refused by the system or does not connect (the table is unchanged). A speed the
// driver refuses leaves the line at its previous speed and the open still succeeds (the report says
// so). Any pending input and output is discarded after the open. A network line is connected before
// the result is returned (serial/network_backend.h gives its time-out).
PortOpenResult OpenLine(const PortTextTarget &line, int baudRate, const void *owner);

// Opens COM<port> at baudRate: OpenLine(ComLine(port)), the slot index alone.
int OpenPort(int port, int baudRate, const void *owner);

// As OpenPort, for a device given by its path (a text that starts with '/'; on Windows any device path,
// such as \\.\COM12). nPort is 0 in the slot.
int OpenPortPath(const std::string &devicePath, int baudRate, const void *owner);

// Opens the line a typed text names (the window's port box) by the port text rule. -1 as well when the
// text names nothing that opens (a COM number of 0, a malformed network text).
int OpenPortByText(std::string_view text, int baudRate, const void *owner);

// Returns 1 when the slot's port was closed; -1 when the slot holds no open port or closing failed
// (the slot then keeps hComm and bOpen); 0 when the index is outside 0..9.
int ClosePort(int slot);

// Sends length bytes. Returns the number of bytes written; 0 when the index is outside 0..9, the slot
// holds no port (no device is touched), or the write failed. On a failed write of an open port the
// write-error notifier is called with kWriteErrorText before 0 is returned; the slot stays open.
// Writes to one slot are serialised by the slot's recursive mutex, so a write started from a nested
// event loop on the same thread goes ahead.
int WritePort(int slot, const std::uint8_t *data, int length);

// Receives up to count bytes into buffer. Returns the number of bytes received, 0..count; 0 at once
// when the index is outside 0..9, the slot holds no port, or count is 0 (or negative).
// Time-out rule: the read ends when count bytes have arrived, when 30 ms pass without a further byte
// after at least one byte has arrived, or at the latest 30 ms x count + timeoutMs after it started;
// it returns what has arrived by then. A hang-up or an unplugged device ends the read at once with what
// has arrived. The read never waits busily.
int ReadPort(int slot, std::uint8_t *buffer, int count, int timeoutMs);

// As ReadPort, but the read ends at the latest totalMs after it started instead of 30 ms x count +
// timeoutMs: for a probe that needs no more than the wire time of its reply (vexlorctl scan), where the
// 30 ms per requested byte would dominate. A read still ends 30 ms after the last byte. Returns the
// number of bytes received; 0 at once for an index outside 0..9, a slot without a port or count 0.
int ReadPortWithin(int slot, std::uint8_t *buffer, int count, int totalMs);

// Whether the slot's device is gone (hang-up, unplugged, invalid handle), so that no further request
// can reach a drive. false for a slot without a port or an index outside 0..9. Never waits.
bool PortIsGone(int slot);

// How many bytes wait in the slot's receive queue, as far as the device tells without waiting; 0 for
// an index outside 0..9, a slot without a port, or a device that cannot tell (network lines).
int PortInputWaiting(int slot);

// What the slot's last read received and dropped instead of handing it over (only Modbus TCP lines
// drop frames); Kind::kNone for an index outside 0..9 or a slot without a port. Never waits.
DroppedInput PortDroppedInput(int slot);

// Drops every byte waiting in the slot's receive queue (on Windows PurgeComm with PURGE_RXABORT |
// PURGE_RXCLEAR; on POSIX tcflush and a read of whatever is still handed over at once). Does not wait.
// Meant for the moment before a request, so that a late reply or trailing bytes of an earlier
// exchange are never taken for the reply to this one. No effect on a slot without a port.
void PurgePortInput(int slot);

// The message shown for a failed write of an open port.
extern const char *const kWriteErrorText; // "无效句柄，请查看串口是否已经打开!"

// Installs the function that shows the write-error message (a message box in the GUI, a line on
// standard error in the CLI). An empty function shows nothing.
void SetWriteErrorNotifier(std::function<void(const std::string &)> notifier);

} // namespace vexlor

#pragma once
// Network lines behind the line backend seam: the port table opens "tcp://HOST:PORT" and
// "mbtcp://HOST:PORT" (serial/port_text.h) as it opens a device, and the transactions above see the same
// blocking Write and timed Read as on a serial line. Nothing above serial/ knows the difference.
//
//   tcp://    RTU frames as they are over one TCP connection (a transparent gateway).
//   mbtcp://  Modbus TCP. Each request the core writes (an RTU frame) leaves as an MBAP frame:
//             a new transaction id, protocol 0, the length, unit id = the frame's slave address, the
//             PDU without the CRC. A request whose CRC is wrong is not forwarded (a gateway drops a
//             damaged frame): nothing answers it. A reply is handed to the core as the RTU frame it
//             would have received: unit id, PDU, and a CRC computed over them. A reply whose
//             transaction id is not the one of the last request (a late reply to an earlier request,
//             a duplicate) is dropped, never taken for the next one. A header that cannot be a
//             Modbus TCP header (protocol not 0, length outside 2..254) means the stream is out of
//             step: what is pending is dropped and the connection is closed.
//
// Open connects at once, within the connect time-out (default 3 s); a refused, unreachable or unknown
// host fails the open, and the open's report (serial/port_open_report.h) says why (kNetwork with
// the system's words: "connection refused", "timed out after 3000 ms"). No wait is longer than the
// time-out.
//
// Reads keep the port table's rule (serial/read_rule.h) with kTcpByteInterval as the byte interval.
// On mbtcp:// the MBAP length says when a reply is complete, so a complete reply ends the read at once;
// the byte interval applies while a frame is incomplete.
//
// A hang-up (the peer closes or resets the connection) ends a read at once with what has arrived, as an
// unplugged adapter does. The next request reconnects once (within the connect time-out); when that
// fails the write fails (the port table shows its write-error message) and the line stays down until
// the next request tries again.

#include "serial/line_backend.h"

#include <chrono>

namespace vexlor {

constexpr std::chrono::milliseconds kDefaultConnectTimeout{3000};

// The byte interval of a read on TCP. A gateway forwards a reply in one or more segments as its
// serial side delivers the bytes; segments of one reply reach us spaced by the gateway's packing time
// (commonly a few character times of its line, up to some tens of ms where it is configurable) plus
// the network's jitter. 100 ms keeps such a split reply in one read with a margin; it costs 70 ms more
// than a serial line only where a reply is shorter than asked for (an exception reply to a read).
constexpr std::chrono::milliseconds kTcpByteInterval{100};

// A send that the peer takes no byte of for this long fails (the write-error path of the table).
constexpr std::chrono::milliseconds kTcpSendStallLimit{2000};

// Sets the connect time-out of every later open and reconnect (a value of 0 or less restores the
// default). Thread-safe.
void SetNetworkConnectTimeout(std::chrono::milliseconds timeout);
std::chrono::milliseconds NetworkConnectTimeout();

// The backend of the network lines; it opens targets of the two network kinds only. Its handles never
// collide with a device backend's handles (they start at kFirstNetworkHandle), so the platform backend
// can route each call by its handle.
LineBackend &NetworkLineBackend();
constexpr PortHandle kFirstNetworkHandle = PortHandle(1) << 30;
bool IsNetworkHandle(PortHandle handle);

} // namespace vexlor

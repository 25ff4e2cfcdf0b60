#pragma once
// The one rule for a port text the operator types (the window's port box, vexlorctl --port):
//
//   COMn                 the n-th port of the port directory (serial/port_directory.h). The number is
//                        the text without its first three characters, read by the integer rule, so
//                        "COM12" gives 12 and a text of three characters or fewer gives 0 (nothing opens).
//   a device path        on POSIX a text that starts with '/', on Windows one that starts with two
//                        backslashes (\\.\COM12); opened as it is.
//   tcp://HOST:PORT      RTU frames as they are over a TCP connection (a transparent gateway).
//   mbtcp://HOST[:PORT]  Modbus TCP (port 502 unless given): requests travel as MBAP frames.
//
// HOST is a name, an IPv4 address or an IPv6 address in brackets ([::1]); PORT is 1..65535 in decimal.
// The scheme is matched without regard to case. A network text is checked strictly: a text that starts
// with a scheme but is malformed opens nothing.
//
// A text is read once, here, into a PortTextTarget; the port table (OpenLine, serial/port_table.h) and
// its backends take the target as it is and never read the text again.

#include <optional>
#include <string>
#include <string_view>

namespace vexlor {

enum class PortTextKind { ComNumber, DevicePath, RtuOverTcp, ModbusTcp };

constexpr int kModbusTcpDefaultPort = 502;

struct PortTextTarget {
    PortTextKind kind = PortTextKind::ComNumber;
    int comNumber = 0;      // ComNumber: n of COMn (0 or less opens nothing)
    std::string devicePath; // DevicePath: the text as typed
    std::string host;       // network kinds: the host, an IPv6 address without its brackets
    int tcpPort = 0;        // network kinds: 1..65535
};

// Reads a port text by the rule above. Returns the target; nothing for a network text that is
// malformed, with the reason in *error when error is given ("tcp:// needs HOST:PORT"). Never fails
// for other texts: any text that is neither a device path nor a network text is a COM number.
std::optional<PortTextTarget> ParsePortText(std::string_view text, std::string *error = nullptr);

// The text a network target is opened and listed by: "tcp://HOST:PORT" or "mbtcp://HOST:PORT", the
// scheme in lower case, the port always given, an IPv6 host in brackets. Empty for the other kinds.
std::string NetworkPortText(const PortTextTarget &target);

// The COM number of a port text: the text without its first three characters (counted as UTF-16
// units, as the window counts them), read by the integer rule ("COM12" gives 12, "USB" gives 0).
int PortNumberFromText(std::string_view text);

// Whether the target is a network line (tcp:// or mbtcp://).
bool IsNetworkLine(const PortTextTarget &target);

// The targets of COMn and of a device given by its path.
PortTextTarget ComLine(int comNumber);
PortTextTarget DeviceLine(std::string devicePath);

// The name a line is opened, listed and logged by: the device path as given, the network text of
// NetworkPortText, or "COMn".
std::string LineName(const PortTextTarget &target);

} // namespace vexlor

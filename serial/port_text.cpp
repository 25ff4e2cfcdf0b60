#include "serial/port_text.h"

#include "common/text_number.h"
#include "serial/port_directory.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace vexlor {
namespace {

constexpr std::string_view kTcpScheme = "tcp://";
constexpr std::string_view kModbusTcpScheme = "mbtcp://";
constexpr std::size_t kMaxHostLength = 253; // the longest DNS name

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

bool IsAsciiAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A name or an IPv4 address: letters, digits, '-', '.', '_'.
bool IsHostName(std::string_view host) {
    return !host.empty() && host.size() <= kMaxHostLength &&
           std::all_of(host.begin(), host.end(),
                       [](char c) { return IsAsciiAlnum(c) || c == '-' || c == '.' || c == '_'; });
}

// An IPv6 address as written inside brackets: hexadecimal digits, ':' and '.', then an optional zone
// ("%eth0") of letters and digits. The system's resolver decides whether it is a real address.
bool IsIpv6Text(std::string_view host) {
    const std::size_t zone = host.find('%');
    const std::string_view address = host.substr(0, zone);
    const bool addressOk = address.find(':') != std::string_view::npos && address.size() <= 45 &&
                           std::all_of(address.begin(), address.end(), [](char c) {
                               return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
                           });
    if (!addressOk || zone == std::string_view::npos)
        return addressOk;
    const std::string_view name = host.substr(zone + 1);
    return !name.empty() && name.size() <= 16 && std::all_of(name.begin(), name.end(), IsAsciiAlnum);
}

// 1..65535 written in decimal digits only.
std::optional<int> TcpPortNumber(std::string_view digits) {
    if (digits.empty() || digits.size() > 5 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int value = 0;
    for (const char c : digits)
        value = value * 10 + (c - '0');
    if (value < 1 || value > 65535)
        return std::nullopt;
    return value;
}

std::optional<PortTextTarget> Refuse(std::string *error, const std::string &why) {
    if (error)
        *error = why;
    return std::nullopt;
}

// HOST[:PORT] after the scheme; defaultPort 0 means the port must be given.
std::optional<PortTextTarget> ParseNetwork(PortTextKind kind, std::string_view scheme, std::string_view rest,
                                           int defaultPort, std::string *error) {
    const std::string form = std::string(scheme) + (defaultPort ? "HOST[:PORT]" : "HOST:PORT");
    std::string_view host;
    std::string_view after;
    if (!rest.empty() && rest.front() == '[') {
        const std::size_t close = rest.find(']');
        if (close == std::string_view::npos)
            return Refuse(error, std::string(scheme) + ": an IPv6 address needs its closing ']'");
        host = rest.substr(1, close - 1);
        after = rest.substr(close + 1);
        if (!IsIpv6Text(host))
            return Refuse(error, std::string(scheme) + ": not an IPv6 address: [" + std::string(host) + "]");
    } else {
        const std::size_t colon = rest.find(':');
        host = rest.substr(0, colon);
        after = colon == std::string_view::npos ? std::string_view() : rest.substr(colon);
        if (host.empty())
            return Refuse(error, form + " needs a host");
        if (!IsHostName(host))
            return Refuse(error, std::string(scheme) + ": not a host name or address: " + std::string(host));
    }
    PortTextTarget target;
    target.kind = kind;
    target.host = std::string(host);
    if (after.empty()) {
        if (!defaultPort)
            return Refuse(error, form + " needs a port");
        target.tcpPort = defaultPort;
        return target;
    }
    const std::optional<int> port = after.front() == ':' ? TcpPortNumber(after.substr(1)) : std::nullopt;
    if (!port)
        return Refuse(error, form + ": the port must be a number from 1 to 65535");
    target.tcpPort = *port;
    return target;
}

// Skips count UTF-16 units of UTF-8 text (a character beyond the basic plane counts two).
std::string_view DropUtf16Units(std::string_view text, int count) {
    std::size_t i = 0;
    int units = 0;
    while (i < text.size() && units < count) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t len = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        units += len == 4 ? 2 : 1;
        i = std::min(text.size(), i + len);
    }
    return text.substr(i);
}

} // namespace

std::optional<PortTextTarget> ParsePortText(std::string_view text, std::string *error) {
    if (StartsWithNoCase(text, kTcpScheme))
        return ParseNetwork(PortTextKind::RtuOverTcp, kTcpScheme, text.substr(kTcpScheme.size()), 0, error);
    if (StartsWithNoCase(text, kModbusTcpScheme))
        return ParseNetwork(PortTextKind::ModbusTcp, kModbusTcpScheme, text.substr(kModbusTcpScheme.size()),
                            kModbusTcpDefaultPort, error);
    PortTextTarget target;
    if (IsDevicePathText(text)) {
        target.kind = PortTextKind::DevicePath;
        target.devicePath = std::string(text);
        return target;
    }
    target.comNumber = PortNumberFromText(text);
    return target;
}

std::string NetworkPortText(const PortTextTarget &target) {
    if (!IsNetworkLine(target))
        return {};
    const std::string scheme(target.kind == PortTextKind::RtuOverTcp ? kTcpScheme : kModbusTcpScheme);
    const bool ipv6 = target.host.find(':') != std::string::npos;
    const std::string host = ipv6 ? "[" + target.host + "]" : target.host;
    return scheme + host + ":" + std::to_string(target.tcpPort);
}

int PortNumberFromText(std::string_view text) {
    return ParseInt(DropUtf16Units(text, 3));
}

bool IsNetworkLine(const PortTextTarget &target) {
    return target.kind == PortTextKind::RtuOverTcp || target.kind == PortTextKind::ModbusTcp;
}

PortTextTarget ComLine(int comNumber) {
    PortTextTarget target;
    target.comNumber = comNumber;
    return target;
}

PortTextTarget DeviceLine(std::string devicePath) {
    PortTextTarget target;
    target.kind = PortTextKind::DevicePath;
    target.devicePath = std::move(devicePath);
    return target;
}

std::string LineName(const PortTextTarget &target) {
    switch (target.kind) {
    case PortTextKind::ComNumber:
        return "COM" + std::to_string(target.comNumber);
    case PortTextKind::DevicePath:
        return target.devicePath;
    case PortTextKind::RtuOverTcp:
    case PortTextKind::ModbusTcp:
        return NetworkPortText(target);
    }
    return {};
}

} // namespace vexlor

// The port-text rule (the window's port box, vexlorctl --port) on arbitrary text. Only the parsing runs:
// nothing is opened. Checked:
// - a text that does not start with a network scheme always gives a target: a device path as typed,
//   or the COM number of PortNumberFromText;
// - a refused network text says why;
// - an accepted network text has a host and a port 1..65535, and the text it is opened and listed by
//   (NetworkPortText) reads back as the same target.
#include "serial/port_text.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace vexlor;

void Require(bool condition) {
    if (!condition)
        __builtin_trap();
}

bool SameTarget(const PortTextTarget &a, const PortTextTarget &b) {
    return a.kind == b.kind && a.comNumber == b.comNumber && a.devicePath == b.devicePath &&
           a.host == b.host && a.tcpPort == b.tcpPort;
}

void CheckNetwork(const PortTextTarget &target) {
    Require(!target.host.empty());
    Require(target.tcpPort >= 1 && target.tcpPort <= 65535);
    const std::string listed = NetworkPortText(target);
    Require(!listed.empty());
    std::string error;
    const auto again = ParsePortText(listed, &error);
    Require(again.has_value() && SameTarget(*again, target));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    std::string error;
    const auto target = ParsePortText(text, &error);
    // The reading does not depend on whether the caller asks for the reason.
    const auto quiet = ParsePortText(text);
    Require(target.has_value() == quiet.has_value());
    if (!target) {
        Require(!error.empty());
        return 0;
    }
    Require(SameTarget(*quiet, *target));
    switch (target->kind) {
    case PortTextKind::RtuOverTcp:
    case PortTextKind::ModbusTcp:
        CheckNetwork(*target);
        break;
    case PortTextKind::DevicePath:
        Require(target->devicePath == text);
        Require(NetworkPortText(*target).empty());
        break;
    case PortTextKind::ComNumber:
        Require(target->comNumber == PortNumberFromText(text));
        Require(NetworkPortText(*target).empty());
        break;
    }
    return 0;
}

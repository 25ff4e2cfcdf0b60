/*
 * Checks a port text in two stages: the general port rule first, then a stricter rule for COM
 * numbers alone.
 */
#include "commission/port_option.h"

#include "commission/strict_number.h"
#include "serial/port_text.h"

namespace vexlor {

std::string PortOptionProblem(const std::string &text) {
    std::string error;
    const auto target = ParsePortText(text, &error);
    if (!target)
        return "'" + text + "': " + error;
    if (target->kind != PortTextKind::ComNumber)
        return {};
    // Stays empty unless capital COM is followed by something, so such a text ends at the message
    // below; "COM31" has digits but fails the range.
    const std::string number = text.size() > 3 && text.compare(0, 3, "COM") == 0 ? text.substr(3) : "";
    // Digits only: "COM 1", "COM+1" and "COM1abc" are typing errors, not COM1.
    const bool digits = !number.empty() && number.find_first_not_of("0123456789") == std::string::npos;
    if (digits && StrictInteger(number, 1, 30))
        return {};
    return "'" + text + "' is not a port: give COM1 to COM30, a device path, tcp://HOST:PORT or mbtcp://HOST";
}

} // namespace vexlor

#pragma once
// The --port text of vexlorctl, checked before anything is opened.

#include <string>

namespace vexlor {

// Why text names no port ("'COM0' is not a port: ..."), or an empty text when it names one by the port
// text rule (serial/port_text.h) and, for COMn, n is 1 to 30 written in digits only: the window reads
// "COM1abc" as COM1, a script should hear about it.
std::string PortOptionProblem(const std::string &text);

} // namespace vexlor

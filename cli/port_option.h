#pragma once
// The --port text of vexlorctl, checked before anything is opened.

#include <string>

namespace vexlor::cli {

// Why text names no port ("COM0 is not a port: COM1 to COM30"), or an empty text when it is COMn with
// n from 1 to 30 (digits only) or a device path (serial/port_directory.h, IsDevicePathText).
std::string PortTextProblem(const std::string &text);

} // namespace vexlor::cli

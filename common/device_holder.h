#pragma once
// Who holds a device (POSIX only): for the reasons of "busy" and "name taken".

#include <string>

namespace vexlor {

// "process PID (NAME)" of another process that has the device at path open, found among the
// descriptors of /proc that this user may read; empty when none is visible (or path does not exist).
std::string DeviceHolder(const std::string &path);

} // namespace vexlor

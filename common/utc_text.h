#pragma once
// Times as texts in UTC, for file names, parameter files and the traffic log, and in local time for
// the windows.

#include <ctime>
#include <string>

namespace vexlor {

// when in UTC, written with std::strftime's format (at most 63 characters of result; "" when longer).
std::string UtcText(std::time_t when, const char *format);

// when in the local time zone, likewise.
std::string LocalText(std::time_t when, const char *format);

} // namespace vexlor

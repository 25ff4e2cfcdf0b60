#pragma once
// Times as texts in UTC, for file names, parameter files and the traffic log, and in local time for
// the windows.

#include <chrono>
#include <ctime>
#include <string>

namespace vexlor {

// when in UTC, written with std::strftime's format (at most 63 characters of result; "" when longer).
std::string UtcText(std::time_t when, const char *format);

// when in the local time zone, likewise.
std::string LocalText(std::time_t when, const char *format);

// at in UTC, ISO 8601 with milliseconds and "Z": "2026-12-31T08:21:05.123Z" (the status records and
// the traffic log). A time before 1970 counts from the whole second below it, so the milliseconds
// are never negative.
std::string IsoUtcMillis(std::chrono::system_clock::time_point at);

// at's clock time in the local time zone with milliseconds: "08:21:05.123" (the traffic window).
std::string LocalClockMillis(std::chrono::system_clock::time_point at);

} // namespace vexlor

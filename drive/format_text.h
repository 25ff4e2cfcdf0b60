#pragma once
// printf-style formatting into a std::string, for the system's fixed display formats ("%d", "%.1f",
// "%03x" ...). The result is never cut, whatever the length of the values.

#include <string>

namespace vexlor {

#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
std::string
FormatText(const char *format, ...);

} // namespace vexlor

#pragma once
// What the GUI answers before the window library starts: its own command-line options, and, on a Linux
// desktop, the lack of a display.

#include <cstdio>
#include <optional>

namespace vexlor::app {

// Reads the arguments from left to right: --version ("vexlortool <version>") and --help (a short usage)
// are answered on out with exit status 0 (1 when out cannot be written); any other argument is named on
// err with exit status 2. Without arguments, where the window platform would need a display that is not
// there (Linux: DISPLAY and WAYLAND_DISPLAY unset or empty, and no QT_QPA_PLATFORM chosen), one line on
// err says so, with exit status 1. Result: the exit status when the program ends here; nullopt when the
// window may open.
std::optional<int> AnswerCommandLine(int argc, char **argv, std::FILE *out, std::FILE *err);

} // namespace vexlor::app

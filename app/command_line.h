#pragma once
// The GUI's own command-line options, answered before any window opens.

#include <cstdio>
#include <optional>

namespace vexlor::app {

// Answers --version ("vexlortool <version>") and --help (a short usage) on out. Result: the exit status
// (0) when one of them was asked for, so the program ends without opening a window; nullopt otherwise
// (any other argument is left to the window platform). A failed write to out gives 1.
std::optional<int> AnswerInformationOption(int argc, char **argv, std::FILE *out);

} // namespace vexlor::app

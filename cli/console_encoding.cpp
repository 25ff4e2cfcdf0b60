/*
 * Does nothing, so callers need no platform check.
 */
#include "cli/console_encoding.h"

namespace vexlor::cli {

// The Win32 file defines this too; link only one.
void UseUtf8ConsoleOutput() {}

} // namespace vexlor::cli

#pragma once
// The COM ports that scripts/wine-test links to simulators on the Linux side, from the environment:
//   VEXLOR_SIM_COM     a simulator that answers normally (factory registers)
//   VEXLOR_SILENT_COM  a simulator that never answers (--fault silent)
//   VEXLOR_BADCRC_COM  a simulator whose replies carry a wrong CRC (--fault badcrc)
//   VEXLOR_FREE_COM    a COM number with no device behind it

#include <cstdlib>
#include <string>

namespace vexlor::test {

// The number in the variable, or 0 when it is not set or not a number from 1 upward.
inline int ComFromEnvironment(const char *variable) {
    const char *text = std::getenv(variable);
    if (!text || !*text)
        return 0;
    char *end = nullptr;
    const long n = std::strtol(text, &end, 10);
    return (*end == '\0' && n >= 1 && n <= 255) ? static_cast<int>(n) : 0;
}

// The message of a test that cannot run because the variable is missing.
inline std::string MissingComMessage(const char *variable) {
    return std::string(variable) + " names no COM port: run the Windows tests with scripts/wine-test";
}

} // namespace vexlor::test

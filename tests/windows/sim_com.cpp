/*
 * Turns an environment variable into a COM number, giving 0 unless its text is a number from 1 to
 * 255, and words the message for a test without a port.
 */
#include "tests/windows/sim_com.h"

#include <cstdlib>

namespace vexlor::test {

int ComFromEnvironment(const char *variable) {
    const char *text = std::getenv(variable);
    if (!text || !*text)
        return 0;
    char *end = nullptr;
    const long n = std::strtol(text, &end, 10);
    return (*end == '\0' && n >= 1 && n <= 255) ? static_cast<int>(n) : 0;
}

std::string MissingComMessage(const char *variable) {
    return std::string(variable) + " names no COM port: run the Windows tests with scripts/wine-test";
}

} // namespace vexlor::test

#include "app/command_line.h"

#include "common/version.h"

#include <cstdlib>
#include <cstring>

namespace vexlor::app {
namespace {

constexpr const char kUsage[] =
    "Usage: vexlortool [--version] [--help]\n"
    "The configuration and test tool for a closed-loop stepper drive (Modbus RTU on\n"
    "RS-485). Opens the main window; the port and baud rate of the last successful\n"
    "open are kept in config.ini in the working directory.\n";

int Finish(std::FILE *out) {
    return std::fflush(out) == 0 && !std::ferror(out) ? 0 : 1;
}

#ifndef _WIN32
bool IsSet(const char *name) {
    const char *value = std::getenv(name);
    return value && *value;
}
#endif

} // namespace

std::optional<int> AnswerCommandLine(int argc, char **argv, std::FILE *out, std::FILE *err) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fprintf(out, "vexlortool %s\n", kVersionText);
            return Finish(out);
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kUsage, out);
            return Finish(out);
        }
        // The window takes no file, port or option of its own beyond these; the window platform's own
        // options are not offered either (its environment variables, such as QT_QPA_PLATFORM, still work).
        if (argv[i][0] == '-' && argv[i][1] != '\0')
            std::fprintf(err, "vexlortool: unknown option '%s' (vexlortool --help lists the options)\n", argv[i]);
        else
            std::fprintf(err, "vexlortool: unexpected argument '%s': the window takes no arguments "
                              "(vexlortool --help)\n", argv[i]);
        return 2;
    }
#ifndef _WIN32
    // Qt would print its platform plugin advice and abort; a chosen platform (offscreen, vnc ...) needs no
    // display.
    if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY") && !IsSet("QT_QPA_PLATFORM")) {
        std::fputs("vexlortool: no display: DISPLAY and WAYLAND_DISPLAY are unset; start it in a graphical "
                   "session, or use vexlorctl in a shell\n",
                   err);
        return 1;
    }
#endif
    return std::nullopt;
}

} // namespace vexlor::app

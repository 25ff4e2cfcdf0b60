#include "app/command_line.h"

#include "common/version.h"

#include <cstring>

namespace vexlor::app {
namespace {

constexpr const char kUsage[] =
    "Usage: vexlortool [--version] [--help]\n"
    "The configuration and test tool for a closed-loop stepper drive (Modbus RTU on RS-485).\n"
    "Opens the main window; the port and baud rate of the last successful open are kept in config.ini\n"
    "in the working directory.\n";

int Finish(std::FILE *out) {
    return std::fflush(out) == 0 && !std::ferror(out) ? 0 : 1;
}

} // namespace

std::optional<int> AnswerInformationOption(int argc, char **argv, std::FILE *out) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fprintf(out, "vexlortool %s\n", kVersionText);
            return Finish(out);
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kUsage, out);
            return Finish(out);
        }
    }
    return std::nullopt;
}

} // namespace vexlor::app

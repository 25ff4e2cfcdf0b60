/*
 * Holds the process-wide output switches and serialises whole blocks of text onto the standard
 * streams.
 */
#include "cli/run_output.h"

#include <cstdarg>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>
#include <vector>

namespace vexlor::cli {
namespace {

std::mutex g_writeMutex;
bool g_quiet = false;
bool g_machine = false;

} // namespace

void SetQuiet(bool quiet) {
    g_quiet = quiet;
}

bool Quiet() {
    return g_quiet;
}

void SetMachineFormat(bool machine) {
    g_machine = machine;
}

bool MachineFormat() {
    return g_machine;
}

// Formats twice, first to measure and then to write. The first pass uses up args, hence the copy.
// The buffer has one char more for the terminator, which isn't written; an empty or failed result
// writes nothing.
void Printf(std::ostream &stream, const char *format, ...) {
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (length > 0) {
        std::vector<char> text(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, again);
        stream.write(text.data(), length);
    }
    va_end(again);
}

void DriveOutput::Release() {
    if (released_)
        return;
    // Set before writing, so the destructor after an explicit Release prints nothing twice.
    released_ = true;
    if (out_.tellp() <= 0 && err_.tellp() <= 0)
        return; // nothing collected (a drive that was not collected, or said nothing)
    const std::lock_guard<std::mutex> lock(g_writeMutex);
    std::cout << out_.str() << std::flush;
    std::cerr << err_.str() << std::flush;
}

void WriteErrorNow(const std::string &text) {
    const std::lock_guard<std::mutex> lock(g_writeMutex);
    std::cerr << text << std::flush;
}

} // namespace vexlor::cli

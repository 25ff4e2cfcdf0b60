#include "cli/run_output.h"

#include <cstdarg>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>
#include <vector>

namespace vexlor::cli {
namespace {

thread_local std::ostream *t_out = nullptr;
thread_local std::ostream *t_err = nullptr;
std::mutex g_writeMutex;
bool g_quiet = false;
bool g_machine = false;
thread_local std::ostream g_dropped(nullptr); // a stream without a buffer writes nothing

} // namespace

std::ostream &Out() {
    return t_out ? *t_out : std::cout;
}

std::ostream &Err() {
    return t_err ? *t_err : std::cerr;
}

void SetQuiet(bool quiet) {
    g_quiet = quiet;
}

bool Quiet() {
    return g_quiet;
}

void SetMachineFormat(bool machine) {
    g_machine = machine;
}

std::ostream &Talk() {
    if (!g_quiet)
        return g_machine ? Err() : Out();
    g_dropped.clear();
    return g_dropped;
}

void OutPrintf(const char *format, ...) {
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (length > 0) {
        std::vector<char> text(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, again);
        Out().write(text.data(), length);
    }
    va_end(again);
}

DriveOutput::DriveOutput() {
    t_out = &out_;
    t_err = &err_;
}

void DriveOutput::Release() {
    if (released_)
        return;
    released_ = true;
    t_out = nullptr;
    t_err = nullptr;
    const std::lock_guard<std::mutex> lock(g_writeMutex);
    std::cout << out_.str() << std::flush;
    std::cerr << err_.str() << std::flush;
}

} // namespace vexlor::cli

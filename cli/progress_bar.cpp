/*
 * Draws a text bar on standard error by rewriting one line, with drawn_ remembering its length so
 * that a shorter redraw or Clear can blank what is left.
 */
#include "cli/progress_bar.h"

#include "cli/run_output.h"

#include <unistd.h>

#include <cstdio>

namespace vexlor::cli {

namespace {
constexpr int kWidth = 30;
}

// A total of zero or less becomes 1, so Show never divides by zero.
ProgressBar::ProgressBar(int total)
    : total_(total > 0 ? total : 1), enabled_(!Quiet() && isatty(STDERR_FILENO) == 1) {}

void ProgressBar::Show(int done, const std::string &text) {
    if (!enabled_)
        return;
    // Integer division rounds down: 50 of 200 steps gives 7 of 30 marks.
    const int filled = done >= total_ ? kWidth : done * kWidth / total_;
    std::string line = "\r[" + std::string(static_cast<std::size_t>(filled), '#') +
                       std::string(static_cast<std::size_t>(kWidth - filled), '.') + "] " +
                       std::to_string(done * 100 / total_) + "% " + text;
    // The leading carriage return takes no column.
    const std::size_t length = line.size() - 1;
    if (length < drawn_)
        line += std::string(drawn_ - length, ' ');
    drawn_ = length;
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

void ProgressBar::Clear() {
    if (!enabled_ || drawn_ == 0)
        return;
    std::fputs(("\r" + std::string(drawn_, ' ') + "\r").c_str(), stderr);
    std::fflush(stderr);
    drawn_ = 0;
}

} // namespace vexlor::cli

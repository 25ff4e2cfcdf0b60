#pragma once
// A one-line progress bar for long commands, drawn on standard error and only when that is a terminal:
// standard output keeps only the results, and a log of standard error stays plain text.

#include <string>

namespace vexlor::cli {

class ProgressBar {
  public:
    // total steps; draws only when standard error is a terminal.
    explicit ProgressBar(int total);
    ~ProgressBar() { Clear(); }
    ProgressBar(const ProgressBar &) = delete;
    ProgressBar &operator=(const ProgressBar &) = delete;

    // Redraws the bar with done steps and a short text after it.
    void Show(int done, const std::string &text);
    // Removes the bar from the line.
    void Clear();

  private:
    int total_;
    bool enabled_;
    std::size_t drawn_ = 0; // characters on the line
};

} // namespace vexlor::cli

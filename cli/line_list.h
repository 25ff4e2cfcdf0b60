#pragma once
// Several lines at once: --port COM3,COM4,tcp://10.0.0.5:4001. Each line runs in its own thread with
// its own port slot; the drives of one line run one after the other, as the bus requires. Each drive's
// output is collected and written out whole when the drive is done (cli/run_output.h), headed
// "--- LINE slave N ---"; the summary table gets a LINE column; the exit code is that of a list
// (2 when any drive had bad usage, else 1 when any failed).
//
// What the threads share is thread-safe: the port table takes its slots under a lock, the traffic log
// keeps each line's exchange apart under its own lock, the write-error message goes to the thread that
// wrote, and the port open report belongs to each thread.

#include "cli/cli_context.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vexlor::cli {

// Whether a --port text names several lines (a comma-separated list).
bool IsLineListText(const std::string &text);

// The lines of a list, in order; nothing, with the reason in error, for an empty item, a line given
// twice, or an item that names no port (commission/port_option.h).
std::optional<std::vector<std::string>> ParseLineList(const std::string &text, std::string &error);

// Runs the addresses on every line of the --port list of commands' context, one thread per line.
class LineRunner {
  public:
    explicit LineRunner(CliContext &commands) : commands_(commands) {}
    // Returns the results of every drive, line by line in the list's order.
    std::vector<CliContext::SlaveRun> Run(const std::vector<std::uint8_t> &addresses,
                                          const std::function<void()> &command);

  private:
    std::vector<CliContext::SlaveRun> RunLine(const std::string &port,
                                              const std::vector<std::uint8_t> &addresses,
                                              const std::function<void()> &command);
    CliContext &commands_;
};

// Makes the commands' context act on line for the calling thread (nullptr ends it).
void SetLineContextOfThisThread(CliContext *line);

} // namespace vexlor::cli

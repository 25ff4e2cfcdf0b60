/*
 * Splits a comma-separated port list and runs one command on all its lines at once. Run parses the
 * list, installs the shared log and starts one thread per line in RunLine. Each thread builds its
 * own CliContext from a copy of the options, connects, works through the addresses and returns its
 * records, which Run joins in list order.
 */
#include "cli/line_list.h"
#include "cli/row_output.h"

#include "cli/run_output.h"
#include "commission/port_option.h"

#include <algorithm>
#include <thread>

namespace vexlor::cli {

bool IsLineListText(const std::string &text) {
    return text.find(',') != std::string::npos;
}

std::optional<std::vector<std::string>> ParseLineList(const std::string &text, std::string &error) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::string item =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // Catches a leading, doubled or trailing comma and an empty text. "COM3," leaves start at
        // 5, the text's length, where substr still returns an empty string.
        if (item.empty()) {
            error = "'" + text + "': an empty line in the list";
            return std::nullopt;
        }
        if (const std::string problem = PortOptionProblem(item); !problem.empty()) {
            error = problem;
            return std::nullopt;
        }
        if (std::find(lines.begin(), lines.end(), item) != lines.end()) {
            error = "'" + text + "': the line " + item + " is given twice";
            return std::nullopt;
        }
        lines.push_back(item);
        if (comma == std::string::npos)
            return lines;
        start = comma + 1;
    }
}

std::vector<CliContext::SlaveRun> LineRunner::Run(const std::vector<std::uint8_t> &addresses,
                                                  const std::function<void()> &command) {
    std::string error;
    const auto lines = ParseLineList(commands_.options.port, error);
    if (!lines) { // the option's check has refused this already
        commands_.Fail(kExitUsage, "--port: " + error);
        return {};
    }
    if (!commands_.InstallLog()) // one log for every line, before the threads start
        return {};
    // Sized before the threads start: each thread writes only its own element and nothing
    // reallocates, so no lock is needed.
    std::vector<std::vector<CliContext::SlaveRun>> results(lines->size());
    std::vector<std::thread> threads;
    // i is captured by value because the loop changes it while threads run. The references stay
    // valid because Run joins every thread before it returns.
    for (std::size_t i = 0; i < lines->size(); ++i)
        threads.emplace_back([&, i] { results[i] = RunLine((*lines)[i], addresses, command); });
    for (std::thread &t : threads)
        t.join();
    std::vector<CliContext::SlaveRun> runs;
    for (auto &lineRuns : results)
        runs.insert(runs.end(), lineRuns.begin(), lineRuns.end());
    return runs;
}

std::vector<CliContext::SlaveRun> LineRunner::RunLine(const std::string &port,
                                                      const std::vector<std::uint8_t> &addresses,
                                                      const std::function<void()> &command) {
    GlobalOptions options = commands_.options;
    options.port = port;
    CliContext line(options, commands_);
    SetLineContextOfThisThread(&line);
    line.manySlaves_ = true;
    bool open = false;
    {
        DriveOutput output;
        open = line.Connect();
    }
    if (open) {
        line.holdLine_ = true;
        for (const std::uint8_t address : addresses) {
            DriveOutput output;
            (IsMachineFormat(commands_.options.format) ? Talk() : Out())
                << "--- " << port << " slave " << static_cast<int>(address) << " ---" << std::endl;
            line.RunForSlave(address, command);
        }
        line.holdLine_ = false;
        line.Disconnect();
    } else { // every drive of the line failed with the open
        // Each address still gets a record, carrying the exit code and error of the failed open.
        for (const std::uint8_t address : addresses)
            line.runs_.push_back({port, address, line.exitCode_, line.firstError_});
    }
    // Unset before line is destroyed, or the thread would keep a pointer to a dead context.
    SetLineContextOfThisThread(nullptr);
    return line.runs_;
}

} // namespace vexlor::cli

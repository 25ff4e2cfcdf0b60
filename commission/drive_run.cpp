#include "commission/drive_run.h"

#include "commission/strict_number.h"
#include "serial/port_text.h"

#include <algorithm>
#include <thread>

namespace vexlor {
namespace {

void RunLine(LineWork &line, const std::vector<std::uint8_t> &slaves, LineScheduler &scheduler) {
    if (!line.Open()) {
        for (const std::uint8_t slave : slaves)
            line.LineFailed(slave);
        return;
    }
    scheduler.RunDrives(line, slaves);
    line.Close();
}

} // namespace

std::string PortOptionProblem(const std::string &text) {
    std::string error;
    const auto target = ParsePortText(text, &error);
    if (!target)
        return "'" + text + "': " + error;
    if (target->kind != PortTextKind::ComNumber)
        return {};
    const std::string number = text.size() > 3 && text.compare(0, 3, "COM") == 0 ? text.substr(3) : "";
    // Digits only: "COM 1", "COM+1" and "COM1abc" are typing errors, not COM1.
    const bool digits = !number.empty() && number.find_first_not_of("0123456789") == std::string::npos;
    if (digits && StrictInteger(number, 1, 30))
        return {};
    return "'" + text + "' is not a port: give COM1 to COM30, a device path, tcp://HOST:PORT or mbtcp://HOST";
}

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

void OneDriveAfterAnother::RunDrives(LineWork &line, const std::vector<std::uint8_t> &slaves) {
    for (const std::uint8_t slave : slaves)
        line.RunDrive(slave);
}

std::vector<std::unique_ptr<LineWork>> RunOverLines(const RunPlan &plan, const LineWorkFactory &makeLine,
                                                    LineScheduler &scheduler) {
    std::vector<std::unique_ptr<LineWork>> lines;
    for (std::size_t i = 0; i < plan.lines.size(); ++i)
        lines.push_back(makeLine(i));
    if (lines.size() == 1) {
        RunLine(*lines[0], plan.slaves, scheduler);
        return lines;
    }
    std::vector<std::thread> threads;
    for (const std::unique_ptr<LineWork> &line : lines)
        threads.emplace_back([&plan, &scheduler, &line] { RunLine(*line, plan.slaves, scheduler); });
    for (std::thread &t : threads)
        t.join();
    return lines;
}

} // namespace vexlor

/*
 * Reads typed ports into targets and runs a plan's slaves over its lines. ParseLineList puts its
 * items through ReadPortOption and gives up at the first bad one. RunOverLines makes the work
 * objects on the calling thread and passes them to RunLine, which opens the line, hands it to the
 * scheduler and closes it. Several lines share one scheduler and one slave list, so RunDrives can
 * be running in several threads at once, and a scheduler's own state must allow for that.
 */
#include "commission/drive_run.h"

#include "commission/strict_number.h"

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

std::optional<PortLine> ReadPortOption(const std::string &text, std::string &problem) {
    std::string error;
    std::optional<PortTextTarget> target = ParsePortText(text, &error);
    if (!target) {
        problem = "'" + text + "': " + error;
        return std::nullopt;
    }
    if (target->kind != PortTextKind::ComNumber)
        return PortLine{text, std::move(*target)};
    // "COM12" leaves "12"; a bare "COM" or another spelling of the prefix leaves "", which the
    // digits test then turns down.
    const std::string number = text.size() > 3 && text.compare(0, 3, "COM") == 0 ? text.substr(3) : "";
    // Digits only: "COM 1", "COM+1" and "COM1abc" are typing errors, not COM1.
    const bool digits = !number.empty() && number.find_first_not_of("0123456789") == std::string::npos;
    if (digits && StrictInteger(number, 1, 30))
        return PortLine{text, std::move(*target)};
    problem = "'" + text + "' is not a port: give COM1 to COM30, a device path, tcp://HOST:PORT or mbtcp://HOST";
    return std::nullopt;
}

bool IsLineListText(const std::string &text) {
    return text.find(',') != std::string::npos;
}

std::optional<std::vector<PortLine>> ParseLineList(const std::string &text, std::string &error) {
    std::vector<PortLine> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::string item =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // A trailing comma ends here too: after "COM1," the search starts at the end of the text
        // and yields "".
        if (item.empty()) {
            error = "'" + text + "': an empty line in the list";
            return std::nullopt;
        }
        std::optional<PortLine> line = ReadPortOption(item, error);
        if (!line)
            return std::nullopt;
        // Duplicates are found by the text as typed, not by the target it was read into.
        if (std::any_of(lines.begin(), lines.end(), [&item](const PortLine &l) { return l.text == item; })) {
            error = "'" + text + "': the line " + item + " is given twice";
            return std::nullopt;
        }
        lines.push_back(std::move(*line));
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
    // The threads hold references into lines, so the vector must be full before the first one
    // starts and must not change until all are joined.
    std::vector<std::thread> threads;
    for (const std::unique_ptr<LineWork> &line : lines)
        threads.emplace_back([&plan, &scheduler, &line] { RunLine(*line, plan.slaves, scheduler); });
    for (std::thread &t : threads)
        t.join();
    return lines;
}

} // namespace vexlor

#include "cli/cli_arguments.h"

#include "cli/strict_option.h"
#include "cli/unknown_words.h"
#include "commission/drive_run.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

namespace vexlor::cli {
namespace {

constexpr const char *kGroup = "Global options";
constexpr int kLowestBaud = 50;       // the slowest standard line speed
constexpr int kHighestBaud = 4000000; // the fastest a USB adapter offers

// Reads the port or list of lines of --port (or what stands for it) into options; a text that names
// none is refused as option's.
void TakePortText(const std::string &option, const std::string &text, GlobalOptions &options) {
    std::string problem;
    std::optional<std::vector<PortLine>> lines;
    if (IsLineListText(text)) // several lines, each checked alike
        lines = ParseLineList(text, problem);
    else if (std::optional<PortLine> line = ReadPortOption(text, problem))
        lines = std::vector<PortLine>{std::move(*line)};
    if (!lines)
        throw CLI::ValidationError(option, problem);
    options.port = text;
    options.lines = std::move(*lines);
    options.portSource = option;
}

// A variable of the environment, or an empty text when it is unset.
std::string Environment(const char *name) {
    const char *value = std::getenv(name);
    return value ? value : "";
}

// The default of an option's help that names its variable, with the value it holds now: the help
// then shows what a command without the option would use.
std::string FromEnvironment(const char *name) {
    const std::string value = Environment(name);
    return std::string("$") + name + (value.empty() ? " when set" : ", now '" + value + "'");
}

void AddPortOption(CLI::App &cmd, GlobalOptions &options) {
    cmd.add_option_function<std::string>(
           "-p,--port",
           [&options](const std::string &text) { TakePortText("--port", text, options); },
           "COMn (COM1 to COM30), a device path such as /dev/ttyUSB0, tcp://HOST:PORT or "
           "mbtcp://HOST[:PORT]; "
           "or a list of lines such as COM3,COM4,tcp://10.0.0.5:4001 to run the drives of each line in "
           "parallel (default " +
               FromEnvironment("VEXLOR_PORT") + ")")
        ->type_name("PORT")
        ->group(kGroup);
}

void AddLogOption(CLI::App &cmd, GlobalOptions &options) {
    cmd.add_option_function<std::string>(
           "--log",
           [&options](const std::string &text) {
               if (text.empty())
                   throw CLI::ValidationError("--log", "needs a file name (or - for standard error)");
               options.log = text;
               options.logGiven = true;
           },
           "append every request and reply, with a timestamp and a decoded summary, to FILE (- for "
           "standard error, which keeps standard output for the data)")
        ->type_name("FILE")
        ->group(kGroup);
}

} // namespace

void AddGlobalOptions(CLI::App &cmd, GlobalOptions &options, GlobalOptionSet which) {
    AddPortOption(cmd, options);
    if (which != GlobalOptionSet::kScan) {
        AddStrictIntOption(cmd, "-b,--baud", options.baud, kLowestBaud, kHighestBaud,
                           "line speed in bit/s (default " + FromEnvironment("VEXLOR_BAUD") + ", else 9600)",
                           &options.baudGiven)
            ->each([&options](const std::string &) { options.baudSource = "--baud"; })
            ->type_name("RATE")
            ->group(kGroup);
        cmd.add_option("-s,--slave", options.slave,
                       "slave (communication) address, 1 to 247; or a list such as 1,2,5 or 1-8 or 1-3,7 to "
                       "run the command for each drive in turn (default " +
                           FromEnvironment("VEXLOR_SLAVE") + ", else 1)")
            ->each([&options](const std::string &) {
                options.slaveGiven = true;
                options.slaveSource = "--slave";
            })
            ->type_name("ADDRESS")
            ->group(kGroup);
        cmd.add_flag("--broadcast", options.broadcast,
                     "allow --slave 0, the broadcast: a single write to every drive on the line, which none "
                     "answers")
            ->group(kGroup);
    }
    cmd.add_flag("--any-address", options.anyAddress, "allow the reserved slave addresses 248 to 255")
        ->group(kGroup);
    cmd.add_flag("--trace", options.trace,
                 "print the send and receive echo lines and the status lines, on standard error")
        ->group(kGroup);
    AddStrictIntOption(cmd, "--repeat", options.repeat, 1, 100000000,
                       "raw requests only: run the request N times and print one summary line",
                       &options.repeatGiven)
        ->group(kGroup);
    AddLogOption(cmd, options);
    AddStrictIntOption(cmd, "--connect-timeout", options.connectTimeoutMs, 1, 600000,
                       "tcp:// and mbtcp:// lines: how long the connect may take, in ms (default 3000)")
        ->type_name("MS")
        ->group(kGroup);
    cmd.add_option("--format", options.format,
                   "text (for people, the default), json or csv: the data of read, status, compare, scan, "
                   "ports and raw read, and the table of a list of drives, with the same key names in "
                   "json and csv; status prints one row per poll, csv with a header, json one object a "
                   "line")
        ->check(
            [](const std::string &text) {
                const std::vector<std::string> formats{"text", "json", "csv"};
                if (std::find(formats.begin(), formats.end(), text) != formats.end())
                    return std::string();
                const std::string near = NearestName(text, formats);
                return "'" + text + "' is not a format: give text, json or csv" +
                       (near.empty() ? "" : "; did you mean '" + near + "'?");
            },
            "")
        ->type_name("FORMAT")
        ->group(kGroup);
    cmd.add_flag("-q,--quiet", options.quiet, "print only the data and the errors: no progress, no notes")
        ->group(kGroup);
    cmd.add_flag("-v,--verbose", options.verbose,
                 "say on standard error which line, rate and slave a command uses, and where each came "
                 "from (option, environment or default)")
        ->group(kGroup);
}

void ApplyEnvironmentDefaults(GlobalOptions &options, GlobalOptionSet which) {
    if (options.port.empty()) {
        if (const std::string port = Environment("VEXLOR_PORT"); !port.empty())
            TakePortText("VEXLOR_PORT", port, options);
    }
    if (which == GlobalOptionSet::kScan)
        return;
    if (!options.baudGiven) {
        if (const std::string baud = Environment("VEXLOR_BAUD"); !baud.empty()) {
            std::string problem;
            const auto value = StrictIntValue("VEXLOR_BAUD", baud, kLowestBaud, kHighestBaud, problem);
            if (!value)
                throw CLI::ValidationError(problem);
            options.baud = *value;
            options.baudSource = "VEXLOR_BAUD";
        }
    }
    if (!options.slaveGiven) {
        // Checked with the command's address rule (--broadcast, --any-address) when it runs, and named
        // as the variable there.
        if (const std::string slave = Environment("VEXLOR_SLAVE"); !slave.empty()) {
            options.slave = slave;
            options.slaveSource = "VEXLOR_SLAVE";
        }
    }
}

} // namespace vexlor::cli

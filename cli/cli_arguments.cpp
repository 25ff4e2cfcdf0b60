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

CLI::Option *AddPortOption(CLI::App &cmd, GlobalOptions &options, const std::string &names) {
    return cmd
        .add_option_function<std::string>(
            names, [&options](const std::string &text) { TakePortText("--port", text, options); },
            "COMn (COM1 to COM30), a device path such as /dev/ttyUSB0, tcp://HOST:PORT or "
            "mbtcp://HOST[:PORT]; "
            "or a list of lines such as COM3,COM4,tcp://10.0.0.5:4001 to run the drives of each line in "
            "parallel (default " +
                FromEnvironment("VEXLOR_PORT") + ")")
        ->type_name("PORT");
}

CLI::Option *AddBaudOption(CLI::App &cmd, GlobalOptions &options, const std::string &names) {
    return AddStrictIntOption(cmd, names, options.baud, kLowestBaud, kHighestBaud,
                              "line speed in bit/s (default " + FromEnvironment("VEXLOR_BAUD") + ", else 9600)",
                              &options.baudGiven)
        ->each([&options](const std::string &) { options.baudSource = "--baud"; })
        ->type_name("RATE");
}

CLI::Option *AddSlaveOption(CLI::App &cmd, GlobalOptions &options, const std::string &names) {
    return cmd
        .add_option(names, options.slave,
                    "slave (communication) address, 1 to 247; or a list such as 1,2,5 or 1-8 or 1-3,7 to "
                    "run the command for each drive in turn (default " +
                        FromEnvironment("VEXLOR_SLAVE") + ", else 1)")
        ->each([&options](const std::string &) {
            options.slaveGiven = true;
            options.slaveSource = "--slave";
        })
        ->type_name("ADDRESS");
}

CLI::Option *AddLogOption(CLI::App &cmd, GlobalOptions &options, const std::string &names) {
    return cmd
        .add_option_function<std::string>(
            names,
            [&options](const std::string &text) {
                if (text.empty())
                    throw CLI::ValidationError("--log", "needs a file name (or - for standard error)");
                options.log = text;
                options.logGiven = true;
            },
            "append every request and reply, with a timestamp and a decoded summary, to FILE (- for "
            "standard error, which keeps standard output for the data)")
        ->type_name("FILE");
}

CLI::Option *AddFormatOption(CLI::App &cmd, GlobalOptions &options, const std::string &names) {
    return cmd
        .add_option(names, options.format,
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
        ->type_name("FORMAT");
}

// One global option: its names, whether scan takes it after its own name, and how it is added.
struct GlobalOptionRow {
    const char *names;
    bool scanTakesIt;
    CLI::Option *(*add)(CLI::App &, GlobalOptions &, const std::string &names);
};

// In the order of the help.
const GlobalOptionRow kGlobalOptionRows[] = {
    {"-p,--port", true, AddPortOption},
    {"-b,--baud", false, AddBaudOption},
    {"-s,--slave", false, AddSlaveOption},
    {"--broadcast", false,
     [](CLI::App &cmd, GlobalOptions &options, const std::string &names) {
         return cmd.add_flag(names, options.broadcast,
                             "allow --slave 0, the broadcast: a single write to every drive on the line, "
                             "which none answers");
     }},
    {"--any-address", true,
     [](CLI::App &cmd, GlobalOptions &options, const std::string &names) {
         return cmd.add_flag(names, options.anyAddress, "allow the reserved slave addresses 248 to 255");
     }},
    {"--trace", true,
     [](CLI::App &cmd, GlobalOptions &options, const std::string &names) {
         return cmd.add_flag(names, options.trace,
                             "print the send and receive echo lines and the status lines, on standard error");
     }},
    {"--repeat", true,
     [](CLI::App &cmd, GlobalOptions &options, const std::string &names) {
         return AddStrictIntOption(cmd, names, options.repeat, 1, 100000000,
                                   "raw requests only: run the request N times and print one summary line",
                                   &options.repeatGiven);
     }},
    {"--log", true, AddLogOption},
    {"--connect-timeout", true,
     [](CLI::App &cmd, GlobalOptions &options, const std::string &names) {
         return AddStrictIntOption(cmd, names, options.connectTimeoutMs, 1, 600000,
                                   "tcp:// and mbtcp:// lines: how long the connect may take, in ms (default "
                                   "3000)")
             ->type_name("MS");
     }},
    {"--format", true, AddFormatOption},
    {"-q,--quiet", true,
     [](CLI::App &cmd, GlobalOptions &options, const std::string &names) {
         return cmd.add_flag(names, options.quiet, "print only the data and the errors: no progress, no notes");
     }},
    {"-v,--verbose", true,
     [](CLI::App &cmd, GlobalOptions &options, const std::string &names) {
         return cmd.add_flag(names, options.verbose,
                             "say on standard error which line, rate and slave a command uses, and where "
                             "each came from (option, environment or default)");
     }},
};

// Whether name ("--port", "-p") is one of the names of row ("-p,--port").
bool RowHasName(const GlobalOptionRow &row, const std::string &name) {
    const std::string names = std::string(",") + row.names + ",";
    return !name.empty() && names.find("," + name + ",") != std::string::npos;
}

// The option names that words give before a "--", for the global options to add; empty when an option
// word there names no global option or is not a plain name (flags together as in -qv, a short option
// with its value as in -s2, a value as in -5): then every global option is needed.
std::vector<std::string> NamedGlobalOptions(const std::vector<std::string> &words, bool &all) {
    std::vector<std::string> named;
    all = false;
    for (const std::string &word : words) {
        if (word == "--")
            break;
        if (word.size() < 2 || word[0] != '-')
            continue;
        const std::string name = word[1] == '-' ? word.substr(0, word.find('=')) : word;
        const bool plain = word[1] == '-' || word.size() == 2;
        const auto isRow = [&name](const GlobalOptionRow &row) { return RowHasName(row, name); };
        if (!plain || std::none_of(std::begin(kGlobalOptionRows), std::end(kGlobalOptionRows), isRow)) {
            all = true;
            return {};
        }
        named.push_back(name);
    }
    return named;
}

} // namespace

void AddGlobalOptions(CLI::App &cmd, GlobalOptions &options, GlobalOptionSet which,
                      const std::vector<std::string> *wordsAfter) {
    bool all = wordsAfter == nullptr;
    const std::vector<std::string> named = wordsAfter ? NamedGlobalOptions(*wordsAfter, all) : std::vector<std::string>();
    for (const GlobalOptionRow &row : kGlobalOptionRows) {
        if (which == GlobalOptionSet::kScan && !row.scanTakesIt)
            continue;
        const auto isNamed = [&row](const std::string &name) { return RowHasName(row, name); };
        if (all || std::any_of(named.begin(), named.end(), isNamed))
            row.add(cmd, options, row.names)->group(kGroup);
    }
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

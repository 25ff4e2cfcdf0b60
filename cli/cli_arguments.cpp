#include "cli/cli_arguments.h"

#include "cli/line_list.h"
#include "commission/port_option.h"
#include "cli/strict_option.h"

#include <CLI/CLI.hpp>

namespace vexlor::cli {
namespace {

constexpr const char *kGroup = "Global options";
constexpr int kLowestBaud = 50;       // the slowest standard line speed
constexpr int kHighestBaud = 4000000; // the fastest a USB adapter offers

void AddPortOption(CLI::App &cmd, GlobalOptions &options) {
    cmd.add_option_function<std::string>(
           "--port",
           [&options](const std::string &text) {
               std::string problem = PortOptionProblem(text);
               if (IsLineListText(text)) // several lines, each checked alike
                   problem = ParseLineList(text, problem) ? std::string() : problem;
               if (!problem.empty())
                   throw CLI::ValidationError("--port", problem);
               options.port = text;
           },
           "COMn (COM1 to COM30), a device path such as /dev/ttyUSB0, tcp://HOST:PORT or "
           "mbtcp://HOST[:PORT]; "
           "or a list of lines such as COM3,COM4,tcp://10.0.0.5:4001 to run the drives of each line in "
           "parallel")
        ->type_name("PORT")
        ->group(kGroup);
}

void AddLogOption(CLI::App &cmd, GlobalOptions &options) {
    cmd.add_option_function<std::string>(
           "--log",
           [&options](const std::string &text) {
               if (text.empty())
                   throw CLI::ValidationError("--log", "needs a file name (or - for standard output)");
               options.log = text;
               options.logGiven = true;
           },
           "append every request and reply, with a timestamp and a decoded summary, to FILE (- for "
           "standard output)")
        ->type_name("FILE")
        ->group(kGroup);
}

} // namespace

void AddGlobalOptions(CLI::App &cmd, GlobalOptions &options, GlobalOptionSet which) {
    AddPortOption(cmd, options);
    if (which != GlobalOptionSet::kScan) {
        AddStrictIntOption(cmd, "--baud", options.baud, kLowestBaud, kHighestBaud,
                           "line speed in bit/s (default 9600)", &options.baudGiven)
            ->type_name("RATE")
            ->group(kGroup);
        cmd.add_option("--slave", options.slave,
                       "slave (communication) address, 1 to 247; or a list such as 1,2,5 or 1-8 or 1-3,7 to "
                       "run the command for each drive in turn (default 1)")
            ->each([&options](const std::string &) { options.slaveGiven = true; })
            ->type_name("ADDRESS")
            ->group(kGroup);
        cmd.add_flag("--broadcast", options.broadcast,
                     "allow --slave 0, the broadcast: a single write to every drive on the line, which none "
                     "answers")
            ->group(kGroup);
    }
    cmd.add_flag("--any-address", options.anyAddress, "allow the reserved slave addresses 248 to 255")
        ->group(kGroup);
    cmd.add_flag("--trace", options.trace, "print the send and receive echo lines")->group(kGroup);
    AddStrictIntOption(cmd, "--repeat", options.repeat, 1, 100000000,
                       "raw requests only: run the request N times and print one summary line",
                       &options.repeatGiven)
        ->group(kGroup);
    AddLogOption(cmd, options);
    AddStrictIntOption(cmd, "--connect-timeout", options.connectTimeoutMs, 1, 600000,
                       "tcp:// and mbtcp:// lines: how long the connect may take, in ms (default 3000)")
        ->type_name("MS")
        ->group(kGroup);
}

} // namespace vexlor::cli

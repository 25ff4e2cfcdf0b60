#pragma once
// Everything vexlorctl takes from its command line, in one object that main owns: the global options
// and the arguments of each command group. The parser binds its options to these members; the commands
// read them when they run.

#include "commission/drive_run.h"

#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace vexlor::cli {

struct GlobalOptions {
    std::string port;                  // the --port text: one line, or a list of lines
    std::vector<PortLine> lines;       // port's lines, read once by the option's check; opened as they are
    std::string portSource = "--port"; // where port came from: "--port" or "VEXLOR_PORT"
    std::string baudText;              // --baud as typed; checked strictly when a command opens the line
    int baud = 9600;                   // the checked rate (9600 until --baud is given and checked)
    bool baudGiven = false;            // --baud was on the command line (scan's default list otherwise)
    std::string baudSource;            // "--baud", "VEXLOR_BAUD", or empty for the default
    std::string slave = "1"; // one address or a list "1-3,7" (ForEachSlave; commission/slave_address.h)
    bool slaveGiven = false; // --slave was on the command line
    std::string slaveSource =
        "--slave";               // what a refused slave text is reported as: "--slave" or "VEXLOR_SLAVE"
    bool broadcast = false;      // --broadcast: --slave 0 sends a write to every drive
    bool anyAddress = false;     // --any-address: 248 to 255 are allowed
    bool trace = false;          // print the echo lines
    int repeat = 1;              // run a raw request this many times and summarise
    bool repeatGiven = false;    // --repeat was on the command line (only the raw requests take it)
    std::string log;             // --log FILE: every request and reply, decoded ("-": standard output)
    bool logGiven = false;       // --log was on the command line (an empty FILE is a usage error)
    int connectTimeoutMs = 3000; // --connect-timeout: how long a network line's connect may take
    std::string format = "text"; // --format text|json|csv: the data of a command and the table of a list
    bool quiet = false;          // -q: only the data and the errors
    bool verbose = false;        // -v: say which line, rate and slave a command uses, and why
};

// read, save, defaults, the motion commands and status.
struct DriveArgs {
    bool json = false;
    bool noBackup = false;
    bool changeAddress = false; // save: the drive may end up at another address than --slave
    bool slowDrain = false;     // save --slow-drain: the window's discard read before the first request
    std::string file;
    std::string value;
    int watchMs = 0;
    int count = 0;
};

// raw read|write|write16|write32.
struct RawArgs {
    std::string reg, count, value;
    bool asFloat = false;
};

// scan.
struct ScanArgs {
    std::string bauds;
    std::string slaves;
    int timeoutMs = 0; // 0: follows from the rate (see commission/scan_probe.h)
};

// compare FILE.
struct CompareArgs {
    std::string file;
};

// readdress NEW.
struct ReaddressArgs {
    std::string newAddress;
    bool confirm = false;
    int waitSeconds = 60;
};

// hex2float / float2hex.
struct ConverterArgs {
    std::string hexText, floatText;
};

struct CliArguments {
    GlobalOptions global;
    DriveArgs drive;
    RawArgs raw;
    ScanArgs scan;
    CompareArgs compare;
    ConverterArgs converter;
    ReaddressArgs readdress;
};

// Which global options a command takes after its name: scan has list-valued --baud/--slave of its own.
// Every command takes --repeat, so that a command other than a raw request can refuse it by name.
enum class GlobalOptionSet {
    kAll,  // every global option
    kScan, // scan: without --baud and --slave
};

// Adds the global options to cmd, bound to options, under the heading "Global options" of its --help.
// Called for the program and for the commands, so that they may stand before or after the command name.
// With wordsAfter (the words of the command line after cmd's name, or all of them for the program),
// only the options that those words name are added, since a parser needs no others, and building each
// option is most of what a one-shot run costs; all of them when an option word there is no global
// option's plain name (an option of the command, --help, a mistyped name, flags together as in -qv, a
// short option with its value as in -s2, a value as in -5), so that help and the nearest-name advice
// see every option.
void AddGlobalOptions(CLI::App &cmd, GlobalOptions &options, GlobalOptionSet which,
                      const std::vector<std::string> *wordsAfter = nullptr);

// The defaults of a shell: VEXLOR_PORT, VEXLOR_BAUD and VEXLOR_SLAVE stand for --port, --baud and
// --slave where the command line does not give them. Each is checked by the rule of its option, and a
// refused value ends the parse as a usage error that names the variable ("VEXLOR_BAUD: must be a whole
// number from 50 to 4000000, not 'fast'"). which: scan takes only VEXLOR_PORT, since it looks for
// drives at every rate and address unless its own --baud and --slave narrow it. An empty variable
// counts as unset. Call when the parse is complete, before any command runs.
void ApplyEnvironmentDefaults(GlobalOptions &options, GlobalOptionSet which);

} // namespace vexlor::cli

/*
 * Turns the program's arguments into a filled SimOptions, an error text or a help or version
 * request, and builds the help text from the same table that drives the parsing. Each row of
 * kOptions carries an option's name, its texts and a function that checks a value and stores it,
 * so the parse loop stays general. ParseCommandLine looks for help and version first, then takes
 * the arguments in order, stops at the first error and compares exclusive options last.
 * ParseSlaveList does the work of the --slave row, and StatePathFor derives one file name per
 * drive.
 */
#include "sim/command_line.h"

#include "sim/faults.h"
#include "sim/tcp_server_line.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace vexlor::sim {
namespace {

constexpr const char *kHelpHint = "vexlor-sim --help lists the options";
// Counts the indent too, so with kOptionColumn at 24 a help line has 76 characters for its words.
constexpr std::size_t kHelpWidth = 100;
constexpr std::size_t kOptionColumn = 24;

// text without the blanks around it.
std::string Trimmed(const std::string &text) {
    // Text of blanks alone has no first character to start from; substr would throw on npos, so
    // that case returns an empty string.
    const auto first = text.find_first_not_of(" \t");
    return first == std::string::npos ? std::string()
                                      : text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The whole text is decimal digits and the number lies in [min, max].
std::optional<std::uint64_t> WholeNumber(const std::string &text, std::uint64_t min, std::uint64_t max) {
    // The largest 64-bit number, 18446744073709551615, has 20 digits, so longer text is refused
    // even if it is only leading zeros. The digit test also keeps out the sign and the blanks
    // strtoull would accept: it would turn "-1" into a huge positive number.
    if (text.empty() || text.size() > 20 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // strtoull sets errno on overflow but does not clear it on success, so an old error would
    // refuse a good number. A 20-digit text such as 99999999999999999999 passes the length test
    // and is caught only by this.
    errno = 0;
    const unsigned long long v = std::strtoull(text.c_str(), nullptr, 10);
    if (errno != 0 || v < min || v > max)
        return std::nullopt;
    return static_cast<std::uint64_t>(v);
}

// A decimal number: optional sign, digits with an optional point, an optional exponent; finite.
std::optional<double> DecimalNumber(const std::string &text) {
    // strtod alone would also read "inf", "nan", hexadecimal such as 0x10 and leading blanks; the
    // character set shuts them all out.
    if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string::npos)
        return std::nullopt;
    char *end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    // The end pointer shows whether the whole text was used: "1-2" passes the character test but
    // stops at the second sign. An overflow such as 1e999 shows in errno.
    if (errno != 0 || *end != '\0' || end == text.c_str() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// inet_pton looks up no names, so "localhost" is refused here and parsing never waits for a
// resolver. The 16 bytes hold an IPv6 address, the larger of the two kinds; the bytes themselves
// are not used.
bool NumericAddress(const std::string &address) {
    unsigned char buffer[16];
    return ::inet_pton(AF_INET, address.c_str(), buffer) == 1 ||
           ::inet_pton(AF_INET6, address.c_str(), buffer) == 1;
}

// The split parts serve only the check. The text is stored as it was typed, so whoever opens the
// line has to split it again.
std::string ListenAddress(const std::string &value, std::string &out) {
    std::string address;
    int port = 0;
    if (!SplitListenAddress(value, address, port) || !NumericAddress(address))
        return "no numeric address and port";
    out = value;
    return {};
}

// Only an empty name, as in "--log=", is refused. Whether the path exists or can be written is not
// looked at here.
std::string FileName(const std::string &value, std::string &out) {
    if (value.empty())
        return "an empty name";
    out = value;
    return {};
}

// One option. set checks the value and stores it: it returns an empty text, or why the value was
// refused ("-" when only the expectation needs saying).
struct OptionRow {
    // With its leading dashes, since it is compared with everything the user typed before the "=".
    const char *name;
    const char *value; // the value's name in the help; nullptr for a flag
    const char *help;
    // Null for a flag. The error texts append it to a string, which must not happen with a null
    // pointer, so the set function of a flag must never refuse.
    const char *expects; // what the value must be, for the error texts
    // A plain function pointer: the lambdas in the table can capture nothing and reach the options
    // only through o.
    std::string (*set)(SimOptions &o, const std::string &value);
};

// The order of the rows is the order in the help, and it also decides which of two equally near
// names UnknownOption suggests. A new option needs a row here and, if it is another way to serve
// the line, its pairs in kExclusive.
const OptionRow kOptions[] = {
    {"--slave", "ADDRS",
     "slave address to answer at (1..247), or a list of addresses and ranges such as 1-8 or 1,3,5: one "
     "drive per address, each with its own registers, motion and flash file; default: the stored "
     "address, else 1",
     "an address from 1 to 247 or a list of them, such as 1-8 or 1,3,5",
     [](SimOptions &o, const std::string &v) {
         std::string why;
         // For "1,1" the user reads "1 is given twice" followed by the expectation; for a lone
         // "300" the expectation is enough.
         const auto list = ParseSlaveList(v, why);
         if (!list) // for one item the expectation says it all
             return v.find_first_of(",-") == std::string::npos ? std::string("-") : why;
         o.slaves = *list;
         return std::string();
     }},
    {"--baud", "BAUD", "line rate for --pace, bit/s (50..4000000); default: the stored rate, else 9600",
     "a whole number of bit/s from 50 to 4000000",
     [](SimOptions &o, const std::string &v) {
         const auto n = WholeNumber(v, 50, 4000000);
         if (!n)
             return std::string("-");
         // The upper bound of 4000000 keeps the number well inside an int.
         o.baud = static_cast<int>(*n);
         // Tells a given 9600 from the default 9600, which the value alone cannot do; the stored
         // rate gives way only to a given one.
         o.baudGiven = true;
         return std::string();
     }},
    {"--com", "N", "publish the line as COMN in the port folder (1..255)", "a port number from 1 to 255",
     [](SimOptions &o, const std::string &v) {
         // Starting at 1 leaves 0, the default of com, to mean that no number was given.
         const auto n = WholeNumber(v, 1, 255);
         if (!n)
             return std::string("-");
         o.com = static_cast<int>(*n);
         return std::string();
     }},
    {"--link", "PATH", "publish the line as a symbolic link at PATH", "a path",
     [](SimOptions &o, const std::string &v) { return FileName(v, o.link); }},
    {"--replace", nullptr,
     "take the --com/--link name even when it leads to a device that is there (another simulator's); "
     "without it the simulator refuses and names the holder",
     nullptr,
     [](SimOptions &o, const std::string &) {
         o.replace = true;
         return std::string();
     }},
    {"--tcp", "ADDR:PORT", "serve RTU frames over TCP on ADDR:PORT (default ADDR 127.0.0.1)",
     "ADDR:PORT with a numeric address, [V6]:PORT or PORT, the port from 0 to 65535",
     [](SimOptions &o, const std::string &v) { return ListenAddress(v, o.tcp); }},
    {"--mbtcp", "ADDR:PORT", "serve Modbus TCP on ADDR:PORT (default ADDR 127.0.0.1)",
     "ADDR:PORT with a numeric address, [V6]:PORT or PORT, the port from 0 to 65535",
     [](SimOptions &o, const std::string &v) { return ListenAddress(v, o.mbtcp); }},
    {"--state", "FILE",
     "flash file: read at start, written by 4002 = 0; with several addresses each drive has its own, "
     "named with -slaveN before the extension (flash.txt: flash-slave1.txt, flash-slave2.txt, ...)",
     "a file name", [](SimOptions &o, const std::string &v) { return FileName(v, o.state); }},
    {"--pace", nullptr, "send replies at the line rate's byte time (10 bits per byte)", nullptr,
     [](SimOptions &o, const std::string &) {
         o.pace = true;
         return std::string();
     }},
    {"--fault", "SPEC", "fault to inject from the start (see below); repeatable",
     "a fault spec such as silent:count=1 or late=300:slave=2",
     [](SimOptions &o, const std::string &v) {
         std::string why;
         // The parsed result is dropped and the text is kept, in the order given. Parsing it here
         // makes a bad spec end in a usage error that names the reason.
         if (!ParseFaultCommand(v, why))
             return why;
         o.faults.push_back(v);
         return std::string();
     }},
    {"--log", "FILE", "log every frame received and sent, in hex with time stamps", "a file name",
     [](SimOptions &o, const std::string &v) { return FileName(v, o.log); }},
    {"--seed", "N", "seed of the fault probabilities (default 1)",
     "a whole number from 0 to 18446744073709551615",
     [](SimOptions &o, const std::string &v) {
         // The bounds span the whole 64-bit range, so here only the form of the text and an
         // overflow can refuse it.
         const auto n = WholeNumber(v, 0, std::numeric_limits<std::uint64_t>::max());
         if (!n)
             return std::string("-");
         o.seed = *n;
         return std::string();
     }},
    {"--zero-switch", "STEPS", "zero switch position, steps from the start point (default -1600)",
     "a number of steps, such as -1600 or 250.5",
     [](SimOptions &o, const std::string &v) {
         // Either sign is accepted, since the switch may lie on both sides of the start point.
         const auto n = DecimalNumber(v);
         if (!n)
             return std::string("-");
         o.zeroSwitch = *n;
         return std::string();
     }},
    {"--travel", "STEPS", "limit switches at +/- this many steps (default 1000000)",
     "a number of steps above 0, such as 1000000",
     [](SimOptions &o, const std::string &v) {
         const auto n = DecimalNumber(v);
         if (!n || !(*n > 0))
             return std::string("-");
         o.travel = *n;
         return std::string();
     }},
};

// Options that name two ways of serving the line.
constexpr const char *kExclusive[][2] = {{"--com", "--link"},  {"--com", "--tcp"},    {"--link", "--tcp"},
                                         {"--com", "--mbtcp"}, {"--link", "--mbtcp"}, {"--tcp", "--mbtcp"}};

// Only the full name matches; abbreviations are not accepted. --help and --version have no row, so
// they give nullptr here. The pointer leads into the static table and stays valid.
const OptionRow *FindOption(const std::string &name) {
    for (const OptionRow &row : kOptions)
        if (name == row.name)
            return &row;
    return nullptr;
}

// The least number of single-character insertions, deletions and replacements that turn a into b.
// Only one row of the usual table is kept: after round i, row[j] is the distance from the first i
// characters of a to the first j of b. Two swapped letters cost 2, so "--buad" is 2 away from
// "--baud".
std::size_t EditDistance(const std::string &a, const std::string &b) {
    std::vector<std::size_t> row(b.size() + 1);
    // From an empty beginning of a, the first j characters of b take j insertions.
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // The value up and to the left, from the round before. It has to be saved because row[0]
        // is overwritten next.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t up = row[j];
            // row[j] still holds the last round's value and row[j - 1] already this round's, which
            // gives deletion and insertion. The diagonal gives a replacement, free when the
            // characters are equal.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

// Compares the name with each known option and suggests the nearest one. "--bauds" is one step
// from "--baud" and gets a hint; a name three or more steps from all of them gets only the pointer
// to the help.
std::string UnknownOption(const std::string &name) {
    std::string text = "unknown option '" + name + "'";
    std::string best;
    std::size_t bestDistance = 3; // suggest only a near miss
    // These two are handled outside kOptions, so they need a loop of their own. The comparison is
    // strict, so the first of several equal candidates stays.
    for (const char *known : {"--help", "--version"})
        if (const std::size_t d = EditDistance(name, known); d < bestDistance)
            bestDistance = d, best = known;
    for (const OptionRow &row : kOptions)
        if (const std::size_t d = EditDistance(name, row.name); d < bestDistance)
            bestDistance = d, best = row.name;
    if (!best.empty())
        text += "; did you mean '" + best + "'?";
    return text + " (" + kHelpHint + ")";
}

// The result carries default options, not those read before the error, so a half-read command line
// never reaches the caller.
CommandLine Usage(const std::string &error) {
    CommandLine line;
    line.action = CommandLine::Action::Usage;
    line.error = error;
    return line;
}

// Words of text in lines of at most width characters, every line after the first indented.
std::string Wrap(const std::string &text, std::size_t indent, std::size_t width) {
    // out collects finished lines and line the one being filled. The first line gets no indent,
    // because the caller has already written the option's name up to that column.
    std::string out, line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(start, end - start);
        // The 1 is the blank before the word. A word too long for a whole line is never split; it
        // stands alone and runs past the width.
        if (!line.empty() && indent + line.size() + 1 + word.size() > width) {
            out += line + "\n" + std::string(indent, ' ');
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        start = end + 1;
    }
    // The last line gets no line break; the caller adds it.
    return out + line;
}

// Printed as it stands, without Wrap, so its lines must be broken by hand. The line break right
// after the opening parenthesis makes the blank line below the option list. Ranges and defaults
// are repeated here as plain text, so a change to them in code needs the same change here.
constexpr const char *kFooter = R"(
Line:  prints the device path (/dev/pts/N) on the first line of standard output, then serves until
       SIGINT or SIGTERM. --com N links it as COMN in the port folder ($VEXLOR_PORTS_DIR, else
       $XDG_CONFIG_HOME/vexlortool/ports, else ~/.config/vexlortool/ports); --link PATH links it
       at PATH. A name that already leads to a live device is refused (exit 2) unless --replace.
       The link is removed at the end, only while it still leads to this simulator. End of
       standard input does not end the simulator.
       --tcp ADDR:PORT serves RTU frames over TCP instead (a transparent gateway); --mbtcp ADDR:PORT
       serves Modbus TCP, framed and answered by libmodbus's TCP backend. ADDR is a numeric address
       (127.0.0.1 when only PORT is given; [::1]:PORT for IPv6), port 0 takes a free port. The first
       line of standard output is then the bound ADDR:PORT. One client is served at a time; the
       next one is accepted when it has gone. On Modbus TCP the faults act on the MBAP reply:
       short=N cuts its last N bytes (its length field then disagrees), badcrc inverts its last
       byte, addr=A sets its unit id.

Several drives: --slave 1-8 puts eight drives on the one line, as on a multi-drop RS-485 bus. Each
  answers only the requests for its own address (the others stay silent), keeps its own registers,
  motion and flash file, and carries out a broadcast (address 0) without answering. Pacing and
  faults act on the line; a fault or a forced state with :slave=A acts on drive A only.

Registers (function 03 reads, 06 and 16 write; anything else gets an exception reply:
  01 for another function, 02 for an address outside these blocks or a write to the status block,
  03 for a bad count):
  1000-1007  status (read only): 1000-1001 position, 1002-1003 target, 1004 run state,
             1005-1006 target rpm (float), 1007 always 0
  2000-2011  commands: 2000:=1 find zero, 2001:=1 stop, 2002-2003 position (signed 32-bit),
             2004-2005 forward by N, 2006-2007 reverse by N, 2010-2011 speed (float rpm).
             A 32-bit command acts when its second register is written.
  3000-3039  configuration;  4002: 0 stores it in the --state file, 251 loads the factory defaults
  32-bit values: high word in the lower register; floats as IEEE 754 bit patterns.

Factory defaults: 3000 address 1, 3001 subdivision 16, 3002 work mode 0, 3003 baud 9600,
  3010 homing max steps 200000, 3014 switch-off steps 3200, 3020 static current 50,
  3025 drop ratio 0.7, 3027 drop rpm 300.0, 3036 homing rpm 60.0, 3038 run rpm 120.0; others 0.
  A stored address or baud rate applies at the next start; --slave / --baud override them (and
  show in 3000 / 3003). With several drives the line's rate is --baud, else the first drive's stored
  rate, else 9600.

Motion: 200 x subdivision steps per revolution. Find zero runs down at the homing rpm to the zero
  switch (--zero-switch, default -1600 steps from the start point) and sets position 0 there; more
  than the homing max steps gives state 0x10; a switch still active after the switch-off steps gives
  0x11. Limit switches at +/- --travel give 0x60 (top) and 0x70 (bottom). States: 0x00 idle,
  0x01 running, 0x08 homing. Stop and the motion commands clear an error state.

Faults (--fault SPEC, repeatable, or one SPEC per line on standard input; each line is answered
  on standard output with "ok <counters>" or "error <why>"):
  silent            no reply (the request is still carried out)
  short=N           reply loses its last N bytes
  badcrc            reply with a wrong CRC
  exception=C       exception reply with code C (1..11); the request is not carried out
  late=MS           reply MS ms late (0..60000)
  addr=A            reply from slave address A (correct CRC)
  ...:count=K       only for the next K answered requests;  ...:p=P  with probability P (--seed)
  ...:slave=A       only for the drive at address A (default: whichever drive answers)
  clear             remove all faults;  state=W[:slave=A]  force run-state word W now (e.g.
                    state=0x80 stall), on drive A or on every drive
  stats             print the counters only
  At the end the counters go to standard error (and, with several drives, one line per drive):
    vexlor-sim: requests=N answered=N ignored=N rejected=N
    vexlor-sim: injected silent=N short=N badcrc=N exception=N late=N addr=N
    vexlor-sim: slave A: requests=N answered=N

Exit status: 0 after SIGINT or SIGTERM, --help and --version; 1 when the line or the log cannot be
  set up; 2 for a bad option or value, or a --com/--link name held by a live device.
)";

} // namespace

// Takes one comma-separated item per round and treats a single number as a range of one. Empty
// text counts as one empty item and is refused, so a returned list has at least one address.
std::optional<std::vector<int>> ParseSlaveList(const std::string &text, std::string &error) {
    std::vector<int> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::string item =
            Trimmed(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        // The search starts at the second character so that a leading minus is not taken for a
        // range: "-5" is reported as a bad address. The blanks around each bound are trimmed, so
        // "1 - 8" is accepted.
        const std::size_t dash = item.find('-', 1);
        const auto low = WholeNumber(Trimmed(item.substr(0, dash)), 1, 247);
        const auto high =
            dash == std::string::npos ? low : WholeNumber(Trimmed(item.substr(dash + 1)), 1, 247);
        if (!low || !high) {
            error = item.empty() ? "an empty item"
                                 : "'" + item + "' is not " +
                                       (dash == std::string::npos ? "an address from 1 to 247"
                                                                  : "a range of addresses from 1 to 247");
            return std::nullopt;
        }
        // Without this test "8-1" would add no address at all and go unnoticed.
        if (*low > *high) {
            error = "'" + item + "' runs backwards";
            return std::nullopt;
        }
        for (auto a = static_cast<int>(*low); a <= static_cast<int>(*high); ++a) {
            // Also finds overlaps between items: "1-3,2" fails with "2 is given twice". The search
            // is linear, but the list can hold no more than 247 addresses.
            if (std::find(out.begin(), out.end(), a) != out.end()) {
                error = std::to_string(a) + " is given twice";
                return std::nullopt;
            }
            out.push_back(a);
        }
        if (comma == std::string::npos)
            return out;
        // At most the length of the text, where substr still gives an empty string. A trailing
        // comma, as in "1,", therefore leads to one more round and the empty-item error.
        start = comma + 1;
    }
}

// An empty path with severalDrives set comes back as "-slave1", not empty, so the case of no flash
// file has to be settled before the call.
std::string StatePathFor(const std::string &path, int slave, bool severalDrives) {
    if (!severalDrives)
        return path;
    // A dot in a directory name is no extension: in "run.d/flash" the last dot lies before the
    // name, and the result is "run.d/flash-slave2".
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // Only the last dot counts, so "flash.old.txt" becomes "flash.old-slave2.txt". In
    // "run.d/.flash" the dot is the first character of the name, and the address goes to the end.
    std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot <= nameStart) // no extension (a leading dot names a hidden file)
        dot = path.size();
    return path.substr(0, dot) + "-slave" + std::to_string(slave) + path.substr(dot);
}

CommandLine ParseCommandLine(const std::vector<std::string> &args) {
    // A pass of its own, so that help and version win over any error elsewhere on the line, even
    // when they stand where an option's value would. The first of them decides.
    for (const std::string &arg : args) {
        if (arg == "-h" || arg == "--help")
            return {CommandLine::Action::Help, {}, {}};
        if (arg == "--version")
            return {CommandLine::Action::Version, {}, {}};
    }
    CommandLine line;
    // Every option name read so far, for the test for repeats and the exclusive pairs after the
    // loop.
    std::vector<std::string> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (arg.rfind("-", 0) != 0 || arg == "-")
            return Usage("unexpected argument '" + arg + "': vexlor-sim takes options only (" + kHelpHint +
                         ")");
        // Only the first "=" splits, so "--log=a=b" gives the value "a=b". Without one, eq is npos
        // and substr returns the whole argument.
        const std::size_t eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        const OptionRow *row = FindOption(name);
        if (!row)
            return Usage(UnknownOption(name));
        // --fault is the one repeatable option; each use adds to the list instead of replacing a
        // value.
        if (name != "--fault" && std::find(given.begin(), given.end(), name) != given.end())
            return Usage(name + " is given twice; give it once");
        given.push_back(name);
        // A value comes after "=" or as the next argument. The next argument is refused only when
        // it begins with two dashes, so "--zero-switch -1600" works; a value that does begin with
        // two dashes needs the "=" form.
        std::string value;
        if (!row->value) {
            if (eq != std::string::npos)
                return Usage(name + " takes no value");
        } else if (eq != std::string::npos) {
            value = arg.substr(eq + 1);
        } else if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
            // Moving i on keeps the value from being read as the next option.
            value = args[++i];
        } else {
            return Usage(name + " needs a value: " + row->expects);
        }
        // Stores straight into line.options when the value is good. A refusal of "--com 300" reads
        // "--com '300': expected a port number from 1 to 255".
        const std::string why = row->set(line.options, value);
        if (!why.empty())
            return Usage(name + " '" + value + "': " + (why == "-" ? "" : why + "; ") + "expected " +
                         row->expects);
    }
    // Checked after the loop, so the order on the command line does not matter. With three such
    // options the first matching pair of the table is named.
    for (const auto &pair : kExclusive)
        if (std::find(given.begin(), given.end(), pair[0]) != given.end() &&
            std::find(given.begin(), given.end(), pair[1]) != given.end())
            return Usage(std::string(pair[0]) + " and " + pair[1] +
                         " cannot be given together: the line is served one way");
    return line;
}

std::string HelpText() {
    std::string text = "vexlor-sim: the drive simulator, a Modbus RTU slave on a pseudo-terminal\n"
                       "Usage: vexlor-sim [OPTIONS]\n\nOptions:\n";
    // Adds one entry: the name padded to the help column, then the wrapped text. "  --com N" has 9
    // characters and gets 15 blanks; a left side of 24 or more gets two, and its first line may
    // then run past the width.
    auto add = [&text](const std::string &left, const std::string &help) {
        std::string line = "  " + left;
        line += line.size() < kOptionColumn ? std::string(kOptionColumn - line.size(), ' ') : "  ";
        text += line + Wrap(help, kOptionColumn, kHelpWidth) + "\n";
    };
    // These two lines are written by hand because kOptions has no rows for them.
    add("-h, --help", "print this help and exit");
    add("--version", "print the version and exit");
    for (const OptionRow &row : kOptions)
        add(std::string(row.name) + (row.value ? std::string(" ") + row.value : std::string()), row.help);
    return text + kFooter;
}

} // namespace vexlor::sim

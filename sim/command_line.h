#pragma once
// The simulator's command line: one table row per option (name, value, help text, how the value is
// checked), read strictly and answered with the simulator's own texts. A bad option or value is named
// with what it takes; the caller then exits 2. --help and --version end the run with exit 0.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vexlor::sim {

struct SimOptions {
    std::vector<int> slaves; // --slave: one address or a list; empty: the stored address, else 1
    int baud = 9600;
    bool baudGiven = false;
    int com = 0;
    std::string link;
    bool replace = false; // --replace: take a COMn or link name that leads to a live device
    std::string state;
    bool pace = false;
    std::vector<std::string> faults;
    std::string log;
    std::uint64_t seed = 1;
    double zeroSwitch = -1600;
    double travel = 1000000;
    std::string tcp;   // --tcp ADDR:PORT
    std::string mbtcp; // --mbtcp ADDR:PORT
};

struct CommandLine {
    enum class Action { Run, Help, Version, Usage } action = Action::Run;
    SimOptions options;
    std::string error; // Usage: what was wrong, naming the option and what it takes
};

// Reads the arguments after the program name.
CommandLine ParseCommandLine(const std::vector<std::string> &args);

// The --help text: usage, one line per option, then how the line, registers, motion and faults work.
std::string HelpText();

// Slave addresses 1..247 as one number or a list of numbers and ranges ("1-8", "1,3,5", "1-3,7"), in
// the order given. Nothing, with the reason in error, for an empty item, a word, a number out of
// range, a range that runs backwards or an address given twice.
std::optional<std::vector<int>> ParseSlaveList(const std::string &text, std::string &error);

// The flash file of the drive at slave: path itself for a line of one drive; with several, the
// address goes before the extension ("flash.txt" -> "flash-slave3.txt"), so each drive keeps its own.
std::string StatePathFor(const std::string &path, int slave, bool severalDrives);

} // namespace vexlor::sim

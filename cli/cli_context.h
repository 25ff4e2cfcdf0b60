#pragma once
// One vexlorctl run: the global options, the traffic log, the exit code of the process, and the run of
// a command over the drives the options name (commission/drive_run.h), with a session for each drive
// (cli/drive_session.h).

#include "cli/cli_arguments.h"
#include "cli/drive_session.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace vexlor::cli {

class TrafficLog;

class CliContext {
  public:
    explicit CliContext(GlobalOptions &options);
    ~CliContext();
    CliContext(const CliContext &) = delete;
    CliContext &operator=(const CliContext &) = delete;

    GlobalOptions &options; // owned by main's CliArguments

    // Standard output and error of what the run itself prints (not a drive's).
    std::ostream &out();
    std::ostream &err();
    // For progress and notes: out(), or err() while standard output carries a machine format, or
    // nowhere with -q (cli/run_output.h).
    std::ostream &talk();

    // The exit code so far.
    int exitCode() const { return exitCode_; }
    void SetExitCode(int code) { exitCode_ = code; }
    // Prints "error: <what>" on standard error and sets the exit code (2 wins over every other).
    void Fail(int code, const std::string &what);

    // Installs the --log decorator when --log is given and it is not installed yet. On failure returns
    // false with code and error set.
    bool InstallLog(int &code, std::string &error);
    // The --log decorator while it is installed, else nullptr.
    TrafficLog *trafficLog() const { return log_.get(); }

    // Whether a command may go to address 0, the broadcast: only a single write, which needs no answer.
    enum class Broadcast { kRefused, kAllowed };

    using DriveCommand = std::function<void(DriveSession &)>;

    // Runs command with a session for the --slave address, or, when --slave is a list ("1,2,5", "1-8",
    // "1-3,7"), for each address in turn on the one open line, then prints a table (address, result,
    // message) and sets the exit code: 2 when any run had bad usage, else 1 when any failed. Every
    // address follows the address rule (commission/slave_address.h); address 0 also needs
    // Broadcast::kAllowed. A bad address or list exits with 2 and runs nothing. When --port is a list of
    // lines ("COM3,COM4,tcp://10.0.0.5:4001"), each line runs the addresses in its own thread; each
    // drive's output is collected and written out whole when the drive is done, headed
    // "--- LINE slave N ---", and the table gets a LINE column.
    void ForEachSlave(const DriveCommand &command, Broadcast broadcast = Broadcast::kRefused);

    // Runs command with a session on the --port line that no slave list governs (scan), on this thread;
    // its exit code becomes the run's.
    void OnTheLine(const DriveCommand &command);

    // One drive's result in the table of a list.
    struct SlaveRun {
        std::string line; // the port text of its line (lines in parallel), else empty
        int address;
        int exitCode;
        std::string message;
    };

    // The end of every run: writes out the traffic log and standard output, and when either could not
    // be written (a full disk, /dev/full, a closed pipe) says why and makes the exit code 1, so that a
    // lost output never ends with 0. Returns the exit code.
    int Finish();

  private:
    void PrintSlaveTable(const std::vector<SlaveRun> &runs);
    // The exit code of a list from its runs (2 when any had bad usage, else 1 when any failed), then
    // the table.
    void FinishList(const std::vector<SlaveRun> &runs);

    int exitCode_ = kExitOk;
    std::unique_ptr<TrafficLog> log_;
    std::ostream dropped_{nullptr}; // a stream without a buffer writes nothing
};

// Each command group adds its subcommands to the app, bound to its part of main's CliArguments.
void AddPortsCommand(CLI::App &app, CliContext &ctx);
// raw builds only the requests that wordsAfter (the words after "raw") name, when they name any and ask
// for no help; else all of them.
void AddRawCommands(CLI::App &app, CliContext &ctx, RawArgs &args, const std::vector<std::string> *wordsAfter = nullptr);
void AddConverterCommands(CLI::App &app, CliContext &ctx, ConverterArgs &args);
void AddDriveCommands(CLI::App &app, CliContext &ctx, DriveArgs &args);
void AddCompareCommand(CLI::App &app, CliContext &ctx, CompareArgs &args);
void AddScanCommand(CLI::App &app, CliContext &ctx, ScanArgs &args);
void AddReaddressCommand(CLI::App &app, CliContext &ctx, ReaddressArgs &args);

} // namespace vexlor::cli

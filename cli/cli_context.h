#pragma once
// What every vexlorctl command shares: the global options, the open line, the exit code, the traffic
// log and the run over several slave addresses.

#include "cli/cli_arguments.h"
#include "drive/drive_target.h"
#include "modbus/transactions.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace vexlor::cli {

class TrafficLog;

// Exit codes: 0 success, 1 the drive failed to answer properly, 2 bad usage or a value refused.
constexpr int kExitOk = 0;
constexpr int kExitDriveFailed = 1;
constexpr int kExitUsage = 2;

class CliContext {
  public:
    explicit CliContext(GlobalOptions &options);
    ~CliContext();
    CliContext(const CliContext &) = delete;
    CliContext &operator=(const CliContext &) = delete;

    GlobalOptions &options; // owned by main's CliArguments (a line's own copy while lines run)

    // The exit code so far (of the drive this thread runs, while lines run in parallel).
    int exitCode() const;
    void SetExitCode(int code);

    // Opens the port named by --port at --baud; on failure prints one line and sets exitCode. Returns
    // success. While ForEachSlave holds the line open, returns true at once.
    bool Connect();
    // Closes the port, unless ForEachSlave holds it open.
    void Disconnect();

    // Opens the port named by --port at baud into the line (closing what it held), with the traffic log
    // installed when --log is given. Prints one line and sets exitCode on failure. Returns success.
    bool OpenLine(int baud);

    // The --log decorator while it is installed, else nullptr.
    TrafficLog *trafficLog() const { return log_.get(); }

    // The line of the open port; with --trace its echo lines go to standard error.
    const ModbusLine &line() const;

    // The slave address of every request: the one ForEachSlave runs the command for.
    std::uint8_t slave() const;
    // The drive of every request: line() and slave().
    DriveTarget target() const { return {line(), slave()}; }
    // The port text of the line every request goes to: --port, or the line of this thread while lines
    // run in parallel.
    const std::string &port() const;

    // Whether a command may go to address 0, the broadcast: only a single write, which needs no answer.
    enum class Broadcast { kRefused, kAllowed };

    // Runs command once for the --slave address, or, when --slave is a list ("1,2,5", "1-8", "1-3,7"),
    // once for each address in turn on the one open line, then prints a table (address, result,
    // message) and sets the exit code: 2 when any run had bad usage, else 1 when any failed. Every
    // address follows the address rule (commission/slave_address.h); address 0 also needs
    // Broadcast::kAllowed. A bad address or list exits with 2 and runs nothing. When --port is a list of
    // lines ("COM3,COM4,tcp://10.0.0.5:4001"), each line runs the addresses in its own thread
    // (cli/line_list.h); the commands' calls on this context then act on the line of the thread they run on.
    void ForEachSlave(const std::function<void()> &command, Broadcast broadcast = Broadcast::kRefused);
    // Whether the current run is one of several (ForEachSlave with a list, or lines in parallel).
    bool manySlaves() const;
    // Whether the current run goes to address 0, the broadcast.
    bool broadcasting() const;

    // The end of a broadcast write: a request that went out is reported "sent to every drive, no reply
    // expected" (exit 0), whatever came back, since no drive answers a broadcast; a request that could
    // not be written fails with exit 1.
    void ReportBroadcast();

    // A short text for the table of a run over several slaves ("saved", "3 fields differ").
    void Note(const std::string &text);

    // The end of every run: writes out the traffic log and standard output, and when either could not
    // be written (a full disk, /dev/full, a closed pipe) says why and makes the exit code 1, so that a
    // lost output never ends with 0. Returns the exit code.
    int Finish();

    // Prints "error: <what>" on standard error and sets the exit code.
    void Fail(int code, const std::string &what);

    // Reports an exchange's result: on failure one line naming the status and what happened (its
    // meaning, the drive's exception, a reply the line dropped), exit code 1. Returns true for status 0.
    //   "read failed: status 2 (CRC mismatch: the drive answered exception 02, illegal data address)"
    //   "read failed: status 1 (a reply from slave 2, not slave 1, was dropped)"
    bool Check(const ExchangeResult &result, const std::string &what);

    // One drive's result in the table of a list.
    struct SlaveRun {
        std::string line; // the port text of its line (lines in parallel), else empty
        int address;
        int exitCode;
        std::string message;
    };

  private:
    friend class LineRunner;
    // A line's own context while lines run in parallel: its own options (--port is the line), slot,
    // address and results; the traffic log and the port table belong to parent.
    CliContext(GlobalOptions &lineOptions, CliContext &parent);
    // The line context of the calling thread when this is the context the commands hold and lines run,
    // else nullptr.
    CliContext *LineHere() const;
    CliContext &Here() { return LineHere() ? *LineHere() : *this; }

    bool InstallLog();
    void PrintSlaveTable() const;
    // The exit code of a list from its runs (2 when any had bad usage, else 1 when any failed), then
    // the table.
    void FinishList();
    // Runs command for address on the line this context holds open, and records its result.
    void RunForSlave(std::uint8_t address, const std::function<void()> &command);

    CliContext *parent_ = nullptr;
    int exitCode_ = kExitOk;
    ModbusLine line_;
    std::uint8_t slave_ = 1;
    bool writeFailed_ = false; // the port refused a write since the command began
    std::unique_ptr<TrafficLog> log_;
    bool holdLine_ = false;
    bool manySlaves_ = false;
    std::string firstError_;
    std::string note_;
    std::vector<SlaveRun> runs_;
};

// Each command group adds its subcommands to the app, bound to its part of main's CliArguments.
void AddPortsCommand(CLI::App &app, CliContext &ctx);
void AddRawCommands(CLI::App &app, CliContext &ctx, RawArgs &args);
void AddConverterCommands(CLI::App &app, CliContext &ctx, ConverterArgs &args);
void AddDriveCommands(CLI::App &app, CliContext &ctx, DriveArgs &args);
void AddCompareCommand(CLI::App &app, CliContext &ctx, CompareArgs &args);
void AddScanCommand(CLI::App &app, CliContext &ctx, ScanArgs &args);

} // namespace vexlor::cli

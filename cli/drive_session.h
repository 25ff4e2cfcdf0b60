#pragma once
// One drive's command in a vexlorctl run: the line it goes to, its slave address, where its output
// goes, its exit code and what the table of a list says about it. The run (cli/cli_context.h) makes a
// session for every drive and hands it to the command; nothing here is shared between the threads of
// lines that run in parallel.

#include "cli/cli_arguments.h"
#include "drive/drive_target.h"
#include "modbus/transactions.h"

#include <cstdint>
#include <iosfwd>
#include <ostream>
#include <string>

namespace vexlor {
class LinePauses;
}

namespace vexlor::cli {

class CliContext;
class TrafficLog;

// Exit codes: 0 success, 1 the drive failed to answer properly, 2 bad usage or a value refused.
constexpr int kExitOk = 0;
constexpr int kExitDriveFailed = 1;
constexpr int kExitUsage = 2;

// The port of one line of a run: opened by the first drive that needs it, or held open by the run for
// every drive of a list.
class CliLine {
  public:
    // options: the run's, with port and lines set to this line's text and target (one line).
    CliLine(CliContext &run, const GlobalOptions &options) : run_(run), options_(options) {}
    ~CliLine() { Close(); }
    CliLine(const CliLine &) = delete;
    CliLine &operator=(const CliLine &) = delete;

    const GlobalOptions &options() const { return options_; }
    int slot() const { return slot_; }
    // While held, a drive's Connect finds the line open and its Disconnect leaves it so.
    bool held = false;

    // Opens the line at baud (closing what was open), the traffic log installed first when --log is
    // given. On failure returns false with code (kExitDriveFailed, or kExitUsage for a refused speed or
    // no port) and the error's text.
    bool Open(int baud, int &code, std::string &error);
    void Close();

  private:
    CliContext &run_;
    GlobalOptions options_;
    int slot_ = -1;
};

class DriveSession {
  public:
    // The command for slave on line; manySlaves when it is one drive of a list. Its output goes to out and
    // err.
    DriveSession(CliContext &run, CliLine &line, std::uint8_t slave, bool manySlaves, std::ostream &out,
                 std::ostream &err);
    ~DriveSession();
    DriveSession(const DriveSession &) = delete;
    DriveSession &operator=(const DriveSession &) = delete;

    const GlobalOptions &options; // the run's, with --port this drive's line

    // Standard output and error of this drive (collected while lines run in parallel).
    std::ostream &out() { return out_; }
    std::ostream &err() { return err_; }
    // For progress, notes and the paths of backups: out(), or err() while standard output carries a
    // machine format, or a stream that drops everything with -q (cli/run_output.h).
    std::ostream &talk();

    // Opens the line at --baud; on failure prints one line and sets the exit code. Returns success.
    // While the run holds the line open, returns true at once.
    bool Connect();
    // Closes the line, unless the run holds it open.
    void Disconnect();
    // Opens the line at baud (closing what it held), as Connect. Returns success.
    bool OpenLine(int baud);

    // The --log decorator while it is installed, else nullptr.
    TrafficLog *trafficLog() const;
    // The line of the open port; with --trace its echo lines go to err().
    const ModbusLine &line() const { return modbusLine_; }
    std::uint8_t slave() const { return slave_; }
    DriveTarget target() const { return {line(), slave()}; }
    // The port text of this drive's line.
    const std::string &port() const { return options.port; }
    // Whether this drive is one of a list (several slaves, or lines in parallel).
    bool manySlaves() const { return manySlaves_; }
    bool broadcasting() const { return slave_ == 0; }

    // The end of a broadcast write: a request that went out (sent) is reported "sent to every drive, no
    // reply expected" (exit 0), whatever came back, since no drive answers a broadcast; a request that
    // could not be written fails with exit 1.
    void ReportBroadcast(bool sent);

    // How this drive's pauses share its line with the other drives of a list (none: the drive has the
    // line to itself). Commands that pause take their pauses through it (commission/line_turns.h).
    LinePauses *linePauses() const { return linePauses_; }
    void SetLinePauses(LinePauses *pauses) { linePauses_ = pauses; }

    // A short text for the table of a list ("saved", "3 fields differ").
    void Note(const std::string &text) { note_ = text; }
    const std::string &note() const { return note_; }
    // The first error reported, for the table of a list.
    const std::string &firstError() const { return firstError_; }

    int exitCode() const { return exitCode_; }
    void SetExitCode(int code) { exitCode_ = code; }
    // Prints "error: <what>" on err() and sets the exit code (2 wins over every other).
    void Fail(int code, const std::string &what);
    // Reports an exchange's result: on failure one line naming the status and what happened (its
    // meaning, the drive's exception, a reply the line dropped), exit code 1. Returns true for status 0.
    //   "read failed: status 2 (CRC mismatch: the drive answered exception 02, illegal data address)"
    //   "read failed: status 1 (a reply from slave 2, not slave 1, was dropped)"
    bool Check(const ExchangeResult &result, const std::string &what);

  private:
    CliContext &run_;
    CliLine &line_;
    std::uint8_t slave_;
    bool manySlaves_;
    std::ostream &out_;
    std::ostream &err_;
    std::ostream dropped_{nullptr}; // a stream without a buffer writes nothing
    LinePauses *linePauses_ = nullptr;
    ModbusLine modbusLine_;
    int exitCode_ = kExitOk;
    std::string firstError_;
    std::string note_;
};

} // namespace vexlor::cli

#pragma once
// Steps that several vexlorctl commands share: reading the drive into the form, saying what the backup
// before a change gave, loading a parameter file. Each prints what went wrong through the context and sets
// its exit code; each returns success.

#include "cli/cli_context.h"
#include "commission/drive_backup.h"
#include "commission/parameter_file.h"
#include "drive/operator_reporter.h"
#include "drive/parameter_fields.h"
#include "drive/parameter_read.h"

#include <string>

namespace vexlor::cli {

// Status lines are what label 1004 would show: printed with --trace, next to the echo lines. Messages
// are kept for the command to print with its exit code; save progress is talk (run_output.h).
class CliReporter : public Reporter {
  public:
    explicit CliReporter(DriveSession &drive) : drive_(drive) {}
    void ShowStatusLine(const std::string &text) override;
    void ShowMessage(const std::string &text) override { message = text; }
    void OnSaveStep(int number, int total, const std::string &name) override;
    std::string message;

  protected:
    DriveSession &drive_;
};

// Whether a data command may run in the chosen --format: a machine format prints one drive's data, so
// with a list of drives or lines it is refused (exit 2, nothing sent). The text format takes lists.
bool OneDriveForMachineFormat(CliContext &ctx, const std::string &command);

// Reports the failed blocks of a read ("read of registers 3010-3020 failed: status 1 (...)"), or, when
// nothing answered the first block, what to check. Returns true when all four were good.
bool CheckBlocks(DriveSession &ctx, const ParameterReadResult &result);

// Reads the four parameter blocks of the connected drive into form; every failed block is reported
// ("read of registers 3010-3020 failed: status 1 (...)"). Returns true when all four were good.
// With words given, the raw words of the four blocks go there too.
bool ReadDriveForm(DriveSession &ctx, ParameterForm &form, RegisterWords *words = nullptr);

// Says what the backup read before a change (commission/list_save.h) gave: the failed blocks ("read of
// registers 3010-3020 failed: ...", or what to check when nothing answered) or a file that could not be
// written, each with "no backup: ..." saying that nothing was changed and that --no-backup goes on without a
// copy; else a warning about the folder when there is one and "backup: PATH". Returns whether the change may
// go on.
bool ReportBackup(DriveSession &ctx, const DriveBackup &backup);

// Reads a parameter file (path, or "-" for standard input) into form. Every problem is reported on a
// line of its own ("FILE: unknown field 'x'"); then exit code 2.
// info receives what the file says besides the form (the slave it was read from, ...).
bool LoadParameterFile(CliContext &ctx, const std::string &path, ValueChecks checks, ParameterForm &form,
                       ParameterFileInfo &info);

// Warns on standard error when the file at path was read on another line than the one this run is on,
// or, with checkSlave, from another slave: its parameters may be another drive's ("warning: F was read
// from slave 2 on COM3, not from slave 1 on COM4: it may hold another drive's parameters"). A file
// that does not say is taken as it is.
void WarnOfOtherDrive(DriveSession &ctx, const std::string &path, const ParameterFileInfo &info,
                      bool checkSlave);

// The save's drain of the slot's line before each drive's first request (commission/save_drain.h), and
// what it dropped: printed with --trace ("discarded before the save[2]: 55 aa"), written to the --log as
// one line of its own, and a line that does not fall quiet is reported on standard error.
void DrainAndReport(DriveSession &ctx, int slot, bool slowDrain);

} // namespace vexlor::cli

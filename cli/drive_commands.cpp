// vexlorctl read|save|defaults|home|stop|position|forward|reverse|speed|status: the operator procedures
// of the main window, run from a shell. The wire work is the drive library's; this file only gathers
// texts from arguments and parameter files and prints what the procedures report. With a list of slave
// addresses each command runs once per address (CliContext::ForEachSlave).
#include "cli/cli_context.h"
#include "cli/command_steps.h"
#include "cli/drive_session.h"
#include "cli/interrupt.h"
#include "cli/row_output.h"
#include "cli/run_output.h"
#include "cli/strict_option.h"
#include "commission/backup.h"
#include "commission/drive_run.h"
#include "commission/file_origin.h"
#include "commission/line_turns.h"
#include "commission/list_save.h"
#include "commission/parameter_file.h"
#include "commission/raw_words.h"
#include "commission/slave_address.h"
#include "commission/strict_number.h"
#include "drive/drive_status.h"
#include "drive/motion_commands.h"
#include "drive/parameter_read.h"
#include "drive/parameter_save.h"
#include "drive/register_map.h"
#include "drive/status_record.h"
#include "modbus/drive_exception.h"
#include "modbus/transaction_status.h"

#include <CLI/CLI.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <limits>
#include <thread>

namespace vexlor::cli {
namespace {

// The error column of a failed poll: the meaning of its status, and the drive's exception.
std::string PollFailureText(const ExchangeResult &result) {
    return StatusMeaningWithException(result);
}

void PrintForm(std::ostream &out, const ParameterForm &form) {
    for (const ParameterField &f : kParameterFields) {
        if (f.kind == FieldKind::kText) {
            Printf(out, "%-28s %-6u %s\n", ListingLabel(f).c_str(), static_cast<unsigned>(f.firstRegister),
                   form.Text(f).c_str());
        } else if (f.kind == FieldKind::kWorkMode) {
            Printf(out, "%-28s %-6u 0x%04x\n", f.label, static_cast<unsigned>(f.firstRegister),
                   static_cast<unsigned>(WorkModeWord(form.workMode)));
            for (const WorkModeBit &b : kWorkModeBits) {
                const bool on = form.workMode.*b.state;
                if (b.triggerLevel)
                    Printf(out, "  %-33s %s level\n", b.label, on ? kLowLevel : kHighLevel);
                else
                    Printf(out, "  %-33s %s\n", b.label, on ? "yes" : "no");
            }
        }
    }
    Printf(out, "%s\n", form.dropCurrentLabel.c_str());
}

// The parameter file as one CSV row: a column for each field, a nested field named by its path
// ("workMode.upSwitch", "registers.3000"), in the file's order.
void AddFlat(const nlohmann::json &object, const std::string &prefix, Rows &rows) {
    for (const auto &[key, value] : object.items()) {
        if (value.is_object())
            AddFlat(value, prefix + key + ".", rows);
        else {
            rows.columns.push_back(prefix + key);
            rows.rows[0].push_back(value);
        }
    }
}

Rows FlatRows(const nlohmann::json &file) {
    Rows rows;
    rows.rows.emplace_back();
    AddFlat(file, "", rows);
    return rows;
}

// --- commands ---

void RunRead(DriveSession &ctx, const DriveArgs &a) {
    if (!ctx.Connect())
        return;
    ParameterForm form;
    RegisterWords words;
    const bool good = ReadDriveForm(ctx, form, &words);
    const std::string readAt = UtcTimestampNow();
    ctx.Disconnect();
    if (!good)
        return;
    const std::string &format = a.json ? std::string("json") : ctx.options.format;
    if (format == "json")
        ctx.out() << ParameterFileJson(form, ctx.slave(), ctx.port(), readAt, &words).dump(2) << std::endl;
    else if (format == "csv")
        PrintRows(ctx.out(), "csv",
                  FlatRows(ParameterFileJson(form, ctx.slave(), ctx.port(), readAt, &words)));
    else
        PrintForm(ctx.out(), form);
}

// Why a save to one drive would move it to another address, or put another drive's parameters into it
// (commission/file_origin.h), and the option that does it anyway.
std::string AddressChangeText(const AddressChange &change) {
    const std::string file = std::to_string(change.fileAddress), slave = std::to_string(change.slave);
    if (change.kind == AddressChange::Kind::kDeviceAddress)
        return "the file's device address is " + file + " but --slave is " + slave +
               ": after a restart the drive would answer at " + file + "; add --change-address to write it";
    return "the file was read from slave " + file + " but --slave is " + slave +
           ": it holds another drive's parameters; add --change-address to write them into drive " + slave;
}

// The shell's reporter of one drive's save: the steps and status lines as every command prints them,
// and the backup said as soon as it was read, before the first step.
class CliSaveReporter : public DriveSaveReporter {
  public:
    explicit CliSaveReporter(DriveSession &drive) : drive_(drive), lines_(drive) {}
    void ShowStatusLine(const std::string &text) override { lines_.ShowStatusLine(text); }
    void ShowMessage(const std::string &text) override { lines_.ShowMessage(text); }
    void OnSaveStep(int number, int total, const std::string &name) override {
        lines_.OnSaveStep(number, total, name);
    }
    void OnBackup(const DriveBackup &backup) override { ReportBackup(drive_, backup); }

  private:
    DriveSession &drive_;
    CliReporter lines_;
};

// One save of a checked form to the context's current slave (commission/list_save.h), after a backup
// unless --no-backup. In a list every drive keeps its own address: step 1 writes the address the drive
// is reached at. A file with raw words writes the words of every field that still shows them. A save
// that a signal cut short sets stopped; one whose store in flash the drive had confirmed when the
// signal came is complete.
void SaveTo(DriveSession &ctx, const ParameterForm &fileForm, const ParameterFileInfo &info,
            const DriveArgs &a, std::atomic<bool> &stopped) {
    const DriveSaveOrder order{fileForm,
                               info.registers,
                               ctx.manySlaves(),
                               !a.noBackup,
                               a.noBackup ? std::string() : BackupFolder(),
                               ctx.port(),
                               [&ctx, &a](int slot) { DrainAndReport(ctx, slot, a.slowDrain); }};
    if (!order.keepAddress && !a.changeAddress) {
        const AddressChange change =
            CheckAddressChange(DriveSaveValues(order, ctx.slave()), info, ctx.slave());
        if (change) {
            ctx.Fail(kExitUsage, AddressChangeText(change) + "; nothing was sent");
            return;
        }
    }
    WarnOfOtherDrive(ctx, a.file, info, false); // another slave is refused above, or was asked for
    const StopRequest stop = [] { return ScopedInterruptFlag::Signal() != 0; };
    if (!stop() && !ctx.Connect()) // a save stopped already opens nothing
        return;
    CliSaveReporter reporter(ctx);
    const DriveSaveResult result = SaveDrive(ctx.target(), order, reporter, stop, ctx.linePauses());
    ctx.Disconnect();
    if (result.stoppedBeforeStart) {
        stopped = true;
        ctx.Fail(kExitDriveFailed, "interrupted: nothing was sent");
        return;
    }
    switch (result.outcome) {
    case DriveSaveOutcome::kSaved:
        ctx.talk() << result.message << std::endl;
        ctx.Note("saved");
        break;
    case DriveSaveOutcome::kValueRefused:
        ctx.Fail(kExitUsage, result.message);
        break;
    case DriveSaveOutcome::kStepFailed:
        ctx.Fail(kExitDriveFailed, result.message + " [step " + std::to_string(result.failedStep) + ", " +
                                       StatusWithException(result.exchange) + "]");
        break;
    case DriveSaveOutcome::kBackupFailed:
        break; // the reporter has said why
    case DriveSaveOutcome::kStopped: {
        stopped = true;
        const int signal = ScopedInterruptFlag::Signal();
        ctx.Fail(kExitDriveFailed, SaveStopTrace(signal, result));
        ctx.SetExitCode(InterruptExitCode(signal));
        break;
    }
    }
}

void RunSave(CliContext &ctx, const DriveArgs &a) {
    // The whole file is checked before anything is sent, so a bad file leaves every drive as it was.
    ParameterForm form;
    ParameterFileInfo info;
    if (!LoadParameterFile(ctx, a.file, ValueChecks::kSave, form, info))
        return;
    if (a.changeAddress && IsSlaveListText(ctx.options.slave)) {
        ctx.Fail(kExitUsage, "--change-address takes one drive: in a list every drive keeps its own address");
        return;
    }
    ScopedInterruptFlag interrupt; // a stopped save says what it wrote, then exits 130 or 143
    std::atomic<bool> stopped{false};
    ctx.ForEachSlave(
        [&form, &info, &a, &stopped](DriveSession &drive) { SaveTo(drive, form, info, a, stopped); });
    const int signal = ScopedInterruptFlag::Signal();
    if (signal && stopped)
        ctx.SetExitCode(InterruptExitCode(signal));
    else if (signal) // every save had ended: the signal cut nothing short
        ctx.err() << "note: " << SignalName(signal)
                  << (ctx.exitCode() == kExitOk
                          ? " came after the drive confirmed the store in flash: the save is complete"
                          : " came after the save had ended")
                  << std::endl;
}

void RunDefaults(DriveSession &ctx, const DriveArgs &a) {
    if (!ctx.Connect())
        return;
    DriveSaveOrder order;
    order.backUp = !a.noBackup;
    order.backupFolder = a.noBackup ? std::string() : BackupFolder();
    order.port = ctx.port();
    CliSaveReporter reporter(ctx);
    // No stop: Ctrl-C ends the command as it ends any other that is not a save.
    const DriveDefaultsResult result = LoadDriveDefaults(ctx.target(), order, reporter, {}, ctx.linePauses());
    ctx.Disconnect();
    if (result.outcome == DriveDefaultsOutcome::kBackupFailed)
        return; // the reporter has said why
    if (ctx.Check(result.exchange, "load defaults (three attempts)")) {
        ctx.talk() << "the drive loaded its default parameters; read them to see them" << std::endl;
        ctx.Note("defaults loaded");
    }
}

// value: the command's number as typed, already checked (none for home and stop).
void RunMotion(DriveSession &ctx, MotionCommand command, const std::string &what, const std::string &value) {
    const MotionRequest request = MotionRequestOfText(command, value);
    if (!ctx.Connect())
        return;
    CliReporter reporter(ctx);
    RealSleeper ownPauses;
    LinePauseSleeper sleeper(ctx.linePauses(), ownPauses);
    const ExchangeResult result = RunMotionCommand(ctx.target(), request, reporter, sleeper);
    ctx.Disconnect();
    if (ctx.broadcasting())
        ctx.ReportBroadcast(result.status != kStatusNotSent);
    else
        ctx.Check(result, what);
}

// Sleeps until the deadline in slices of 100 ms, so an interrupt ends the watch within a tenth of a
// second while the process wakes only ten times a second.
void SleepUntil(std::chrono::steady_clock::time_point deadline) {
    while (!ScopedInterruptFlag::Signal() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            std::chrono::milliseconds(100), deadline - std::chrono::steady_clock::now()));
}

// One row of a machine-readable watch (drive/status_record.h); a failed poll is a row with its status
// and makes the exit code 1, without a line on standard error.
void PrintStatusRecord(DriveSession &ctx, const std::string &format, const DriveStatusPoll &poll,
                       bool first) {
    StatusRecord record;
    record.at = std::chrono::system_clock::now();
    record.status = poll.exchange.status;
    record.values = poll.values;
    if (!poll.exchange.ok()) {
        record.error = PollFailureText(poll.exchange);
        if (ctx.exitCode() == kExitOk)
            ctx.SetExitCode(kExitDriveFailed);
    }
    if (format == "csv")
        ctx.out() << (first ? StatusCsvHeader() : "") << StatusCsvRow(record) << std::flush;
    else
        ctx.out() << StatusJsonRow(record) << std::flush;
}

void RunStatus(DriveSession &ctx, const DriveArgs &a) {
    if (!ctx.Connect())
        return;
    CliReporter reporter(ctx);
    const bool watch = a.watchMs > 0;
    const int polls = a.count > 0 ? a.count : (watch ? std::numeric_limits<int>::max() : 1);
    // Ctrl-C is the watch's way to end: exit 0 (or 1 after a failed poll); SIGTERM ends it as well,
    // and exits 143 as a process ended by it would.
    ScopedInterruptFlag interrupt;
    auto next = std::chrono::steady_clock::now();
    for (int i = 0; i < polls && !ScopedInterruptFlag::Signal(); ++i) {
        if (i > 0) {
            // Like the window's timer: a slow poll is followed by the next at once, never by a burst.
            next = std::max(next + std::chrono::milliseconds(a.watchMs), std::chrono::steady_clock::now());
            SleepUntil(next);
            if (ScopedInterruptFlag::Signal())
                break;
        }
        const DriveStatusPoll poll = PollDriveStatus(ctx.target(), reporter);
        if (ctx.options.format != "text") {
            PrintStatusRecord(ctx, ctx.options.format, poll, i == 0);
            if (poll.sendStatus == kStatusNotSent)
                break;
            continue;
        }
        if (poll.texts) {
            ctx.out() << poll.texts->currentPos << '\t' << poll.texts->objectPos << '\t'
                      << poll.texts->runState << '\t' << poll.texts->objectRpm << std::endl;
        } else {
            ctx.Check(poll.exchange, "status poll");
            if (poll.sendStatus == kStatusNotSent)
                break; // the request cannot go out: polling ends, as the window unchecks its box
        }
    }
    ctx.Disconnect();
    if (ScopedInterruptFlag::Signal() == SIGTERM)
        ctx.SetExitCode(InterruptExitCode(SIGTERM));
}

CLI::App *AddValueCommand(CLI::App &app, const char *name, const char *help, const char *valueHelp,
                          std::string &value) {
    auto *cmd = app.add_subcommand(name, help);
    cmd->add_option("VALUE", value, valueHelp)->required();
    return cmd;
}

bool CheckInteger(CliContext &ctx, const std::string &text) {
    if (StrictInteger(text, std::numeric_limits<std::int32_t>::min(),
                      std::numeric_limits<std::int32_t>::max()))
        return true;
    ctx.Fail(kExitUsage, "value must be a 32-bit integer, not '" + text + "'");
    return false;
}

} // namespace

void AddDriveCommands(CLI::App &app, CliContext &ctx, DriveArgs &a) {
    // A motion command is one write: it may go to every drive at once. Read, save and defaults need the
    // drive's answers (and a broadcast save would give every drive one address).
    constexpr CliContext::Broadcast kMayBroadcast = CliContext::Broadcast::kAllowed;

    auto *read =
        app.add_subcommand("read", "Read the drive's configuration registers into the parameter form");
    read->add_flag("--json", a.json, "print one JSON object, as `save` takes it");
    read->footer("Examples:\n"
                 "  vexlorctl -p COM3 -s 2 read\n"
                 "  vexlorctl -p COM3 read --json > drive.json\n"
                 "      the parameter file that save and compare take");
    read->callback([&ctx, &a] {
        // One parameter file is one drive: a list would mix several objects and the summary table.
        if (a.json && IsSlaveListText(ctx.options.slave))
            ctx.Fail(kExitUsage,
                     "read --json reads one drive: give --slave one address (one file per drive)");
        else if (a.json && IsLineListText(ctx.options.port))
            ctx.Fail(kExitUsage, "read --json reads one drive: give --port one line (one file per drive)");
        else if (OneDriveForMachineFormat(ctx, "read"))
            ctx.ForEachSlave([&a](DriveSession &drive) { RunRead(drive, a); });
    });

    auto *save = app.add_subcommand(
        "save", "Write the parameter form (JSON from `read --json`) and store it in flash");
    save->add_option("FILE", a.file, "parameter file, or - for standard input")->required();
    save->add_flag("--no-backup", a.noBackup, "do not read and keep the drive's parameters before the save");
    save->add_flag("--change-address", a.changeAddress,
                   "one drive: write the file's device address even where it differs from --slave, or the "
                   "parameters of a file read from another slave");
    save->add_flag(
        "--slow-drain", a.slowDrain,
        "before the save read the line as the window does (up to 100 bytes, 1000 ms: 4 s on a quiet "
        "line) instead of waiting for 30 ms of quiet");
    save->footer("Before it writes, save reads the drive and keeps its parameters in a backup file, "
                 "$XDG_STATE_HOME/vexlortool/backups/slaveN-TIME.json (default "
                 "~/.local/state/vexlortool/backups/), and prints its path; --no-backup goes on without "
                 "one. Restore a backup with: vexlorctl -p PORT -s N save BACKUP\n"
                 "A list (-s 1-8) writes the file into each drive in turn, each keeping its own address. "
                 "Ctrl-C stops between the steps, says which were written, and exits 130 (143 for SIGTERM).\n"
                 "Examples:\n"
                 "  vexlorctl -p COM3 save drive.json\n"
                 "  vexlorctl -p COM3 -s 1-8 save drive.json\n"
                 "  vexlorctl -p COM3 -s 7 save drive.json --change-address\n"
                 "      a file read from drive 1 into drive 7, which then answers at the file's address");
    save->callback([&ctx, &a] { RunSave(ctx, a); });

    auto *defaults =
        app.add_subcommand("defaults", "Have the drive load its default parameters (4002 := 251)");
    defaults->add_flag("--no-backup", a.noBackup, "do not read and keep the drive's parameters first");
    defaults->footer("Before the load, the drive's parameters are kept in a backup file, as save does "
                     "($XDG_STATE_HOME/vexlortool/backups/, default ~/.local/state/vexlortool/backups/).");
    defaults->callback(
        [&ctx, &a] { ctx.ForEachSlave([&a](DriveSession &drive) { RunDefaults(drive, a); }); });
    app.add_subcommand("home", "Find the zero switch (2000 := 1)")->callback([&ctx] {
        ctx.ForEachSlave([](DriveSession &drive) { RunMotion(drive, MotionCommand::kHome, "home", ""); },
                         kMayBroadcast);
    });
    app.add_subcommand("stop", "Stop the motor (2001 := 1)")->callback([&ctx] {
        ctx.ForEachSlave([](DriveSession &drive) { RunMotion(drive, MotionCommand::kStop, "stop", ""); },
                         kMayBroadcast);
    });
    struct Motion {
        const char *name;
        const char *help;
        MotionCommand command;
    };
    static const Motion kMoves[] = {
        {"position", "Move to position N (2002-2003)", MotionCommand::kPosition},
        {"forward", "Run forward by N (2004-2005)", MotionCommand::kForward},
        {"reverse", "Run backward by N (2006-2007)", MotionCommand::kReverse},
    };
    for (const Motion &m : kMoves) {
        AddValueCommand(app, m.name, m.help, "32-bit integer", a.value)->callback([&ctx, &m, &a] {
            if (CheckInteger(ctx, a.value))
                ctx.ForEachSlave(
                    [&m, &a](DriveSession &drive) { RunMotion(drive, m.command, m.name, a.value); },
                    kMayBroadcast);
        });
    }
    AddValueCommand(app, "speed", "Change the running speed to RPM (2010-2011, float)",
                    "rpm, a decimal number", a.value)
        ->callback([&ctx, &a] {
            if (StrictFloat(a.value))
                ctx.ForEachSlave(
                    [&a](DriveSession &drive) {
                        RunMotion(drive, MotionCommand::kChangeSpeed, "speed", a.value);
                    },
                    kMayBroadcast);
            else
                ctx.Fail(kExitUsage,
                         "speed must be a decimal number, finite in single precision, not '" + a.value + "'");
        });

    auto *status = app.add_subcommand("status", "Poll the status block: positions, run state, target speed");
    AddStrictIntOption(*status, "--watch", a.watchMs, 1, 3600000,
                       "poll every MS milliseconds until interrupted: Ctrl-C (SIGINT) ends the watch with "
                       "exit 0 (1 after a failed poll), SIGTERM with 143")
        ->type_name("MS");
    AddStrictIntOption(*status, "--count", a.count, 1, 100000000, "stop after N polls");
    status->footer("--format text prints the four label texts a poll; csv a header, then one row per poll; "
                   "json one object per line. Rows carry an ISO 8601 UTC time stamp, failed polls their "
                   "status and error.\n"
                   "Example:\n"
                   "  vexlorctl -p COM3 status --watch 500 --format csv > trend.csv");
    status->callback([&ctx, &a] {
        if (a.watchMs > 0 && IsSlaveListText(ctx.options.slave))
            ctx.Fail(kExitUsage, "status --watch polls one drive: give --slave one address");
        else if (a.watchMs > 0 && IsLineListText(ctx.options.port))
            ctx.Fail(kExitUsage, "status --watch polls one drive: give --port one line");
        else if (OneDriveForMachineFormat(ctx, "status"))
            ctx.ForEachSlave([&a](DriveSession &drive) { RunStatus(drive, a); });
    });
}

} // namespace vexlor::cli

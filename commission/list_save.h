#pragma once
// The save of a parameter form into drives: one drive's whole save (the backup read first, the values
// with the drive's own address, the drain of the line, the twelve steps of SaveForm) and the run of
// that save over several drives of one open line, interleaved (commission/line_turns.h); the default
// load the same way. The shell's `save` and `defaults` and the window's drives list all go through
// here; what they show is theirs, the results are values.
//
// A stop request (the shell's signal flag, the window's Cancel) is honoured at the save's step
// boundaries: before the backup read, before each step is sent, and in each pause (checked every
// 50 ms). A request on the line is always finished first; a stop that comes once the drive confirmed
// the store in flash cuts nothing short.
//
//   DriveSaveOrder order{form, file.registers, true, true, BackupFolder(), "COM3", quietDrain};
//   const std::vector<DriveSaveResult> results = SaveDrives(
//       line, {1, 2, 3}, order, [&](std::uint8_t slave) { return MakeRowReporter(slave); },
//       [&] { return cancel.load(); });

#include "commission/drive_backup.h"
#include "drive/drive_target.h"
#include "drive/operator_reporter.h"
#include "drive/parameter_fields.h"
#include "drive/parameter_save.h"
#include "drive/register_words.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vexlor {

class LinePauses; // commission/line_turns.h

// What a save writes into a drive; for a list, the same for every drive.
struct DriveSaveOrder {
    ParameterForm form;
    // The raw words of a parameter file: every field whose text still shows them is written exactly
    // (commission/raw_words.h).
    std::optional<RegisterWords> registers;
    // Step 1 writes the address the drive is reached at, exactly, so each drive of a list keeps its
    // own address. Off: the form's device address (the caller has checked it, CheckAddressChange).
    bool keepAddress = true;
    // Read the drive and keep its parameters in a backup file before anything is written; a drive
    // whose read fails is not saved (a silent drive costs one reply time-out).
    bool backUp = true;
    std::string backupFolder; // BackupFolder() (commission/backup.h)
    std::string port;         // the line's text as the operator knows it, for the backup's name
    // The drain of the line before the drive's first request (commission/save_drain.h), called on the
    // drive's thread while it holds the line. Empty: the window's read (DiscardReadBeforeSave).
    SaveDrain drain;
};

// The values a save of order writes into the drive at slave.
SaveValues DriveSaveValues(const DriveSaveOrder &order, std::uint8_t slave);

// What one drive's save (or default load) tells its caller as it goes: the Reporter of the save's steps
// (status lines, messages, each step before it is sent and once the drive confirmed it), and the backup.
// The drive holds the line during every call but those of a pause, so a reporter of a list keeps its
// calls short: a window queues them to its own thread rather than wait there for the operator (a
// ShowMessage that waits for OK keeps the line from the other drives meanwhile).
class DriveSaveReporter : public Reporter {
  public:
    // After the backup read (only with DriveSaveOrder::backUp), before anything is written: the read's
    // blocks, and the file's path, or why there is none. A backup without a path ends the drive's save.
    virtual void OnBackup(const DriveBackup &backup) { static_cast<void>(backup); }
};

// Whether the caller wants the save to stop. Called from the thread of each drive, at its step
// boundaries (also every 50 ms of a pause): it must be safe to call from several threads at once.
// Empty: never.
using StopRequest = std::function<bool()>;

enum class DriveSaveOutcome {
    kSaved,        // every step done and the store in flash confirmed (also when a stop came after it)
    kValueRefused, // a value was refused before anything was written (message says which)
    kStepFailed,   // a step failed its attempts (failedStep, exchange); later steps were not sent
    kBackupFailed, // the backup read failed or its file could not be written; nothing was written
    kStopped,      // a stop request ended the save before the drive confirmed the store in flash
};

struct DriveSaveResult {
    std::uint8_t slave = 0;
    DriveSaveOutcome outcome = DriveSaveOutcome::kSaved;
    int failedStep = 0;      // kValueRefused, kStepFailed: the step (1..12)
    ExchangeResult exchange; // kStepFailed: the last attempt's result
    std::string message;     // the save's message (success, refusal, failure), as SaveForm showed it
    DriveBackup backup;      // with a backup: its read, and the file's path (empty: none was written)
    bool stopped = false;    // a stop request came during the save (outcome kStopped, or kSaved when it
                             // came only after the store in flash was confirmed)
    bool stoppedBeforeStart = false; // the stop came before anything was sent, the backup read included
    int stepsConfirmed = 0;          // steps 1 to stepsConfirmed were confirmed by the drive
    bool storeSent = false;          // the store-in-flash request (the last step) was sent
    bool storeConfirmed = false;     // ... and the drive confirmed it: the save is complete
};

// One drive's save of order at target, on the calling thread: the stop check, the backup read
// (OnBackup), then SaveForm with order's drain. With pauses (a drive of RunInterleaved), each pause of
// the save leaves the line to the other drives; without, the drive keeps the line. The caller opens
// the line first; when a stop is requested already, nothing touches the line (kStopped,
// stoppedBeforeStart), so a caller may leave it closed then. All calls on reporter, stop and
// order.drain come from the calling thread.
DriveSaveResult SaveDrive(const DriveTarget &target, const DriveSaveOrder &order, DriveSaveReporter &reporter,
                          const StopRequest &stop, LinePauses *pauses = nullptr);

// Makes the reporter of one drive of a list.
using DriveSaveReporterFactory = std::function<std::unique_ptr<DriveSaveReporter>(std::uint8_t slave)>;

// The save of order into every slave (in the order given, no address twice) on one open line, the
// drives interleaved: each drive runs SaveDrive on a thread of its own and holds the line except while
// it pauses, so the save of a list takes about as long as the save of one drive. One drive's failure,
// a silent drive included, does not stop the others; a stop request ends every drive at its next step
// boundary. Each drive's target is line (copied) with its slave, replies of other slaves dropped.
//
// Threads: makeReporter is called on the calling thread, once per slave in order, before any drive
// starts. Every call on a drive's reporter, on stop, on order.drain and on line's echo callbacks comes
// from that drive's own thread, never two at once for one drive, but the drives' threads run at the
// same time. The call returns on the calling thread once every drive has ended (a window calls it off
// its UI thread and marshals the reporters' calls to it). Returns one result per slave, in the order
// given.
std::vector<DriveSaveResult> SaveDrives(const ModbusLine &line, const std::vector<std::uint8_t> &slaves,
                                        const DriveSaveOrder &order,
                                        const DriveSaveReporterFactory &makeReporter,
                                        const StopRequest &stop);

// The default load (LoadDefaultParameters: 4002 := 251, three attempts) of a drive, after the backup
// read of order (only backUp, backupFolder and port count; the form is not used).
enum class DriveDefaultsOutcome {
    kLoaded,       // the drive took the command
    kFailed,       // its attempts failed (exchange)
    kBackupFailed, // the backup read failed or its file could not be written; nothing was sent
    kStopped,      // a stop request came before the command was sent (after the backup, when one
                   // was read: backup says)
};

struct DriveDefaultsResult {
    std::uint8_t slave = 0;
    DriveDefaultsOutcome outcome = DriveDefaultsOutcome::kLoaded;
    ExchangeResult exchange; // the last attempt's result
    DriveBackup backup;
};

// One drive's default load at target, as SaveDrive: the stop check, the backup read (OnBackup), the
// stop check again, then the command; its retry pauses go through pauses when given. A stop is not
// honoured once the command was sent: its retries run to their end, since a drive that took the
// command should be told so. All calls on reporter and stop come from the calling thread.
DriveDefaultsResult LoadDriveDefaults(const DriveTarget &target, const DriveSaveOrder &order,
                                      DriveSaveReporter &reporter, const StopRequest &stop,
                                      LinePauses *pauses = nullptr);

// The default load of every slave on one open line, interleaved, with the threads of SaveDrives.
std::vector<DriveDefaultsResult> LoadDefaultsIntoDrives(const ModbusLine &line,
                                                        const std::vector<std::uint8_t> &slaves,
                                                        const DriveSaveOrder &order,
                                                        const DriveSaveReporterFactory &makeReporter,
                                                        const StopRequest &stop);

} // namespace vexlor

#include "commission/list_save.h"

#include "commission/line_turns.h"
#include "commission/raw_words.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace vexlor {
namespace {

// Thrown out of SaveForm at a step boundary once a stop is requested; caught by SaveDrive.
struct SaveStopRequested {};

bool Requested(const StopRequest &stop) {
    return stop && stop();
}

// The caller's reporter, with the stop check before each step and a record of the steps the drive
// confirmed.
class StopAtSteps : public Reporter {
  public:
    StopAtSteps(DriveSaveReporter &reporter, const StopRequest &stop) : reporter_(reporter), stop_(stop) {}

    void ShowStatusLine(const std::string &text) override { reporter_.ShowStatusLine(text); }
    void ShowMessage(const std::string &text) override {
        message = text;
        reporter_.ShowMessage(text);
    }
    void ShowRefusedText(const ParameterField &field, const std::string &text) override {
        reporter_.ShowRefusedText(field, text);
    }
    void BetweenExchanges() override { reporter_.BetweenExchanges(); }
    void OnSaveStep(int number, int total, const std::string &name) override {
        if (Requested(stop_))
            throw SaveStopRequested{};
        sending = number;
        reporter_.OnSaveStep(number, total, name);
    }
    void OnSaveStepWritten(int number) override {
        confirmed = number;
        reporter_.OnSaveStepWritten(number);
    }

    std::string message; // the last message shown
    int sending = 0;     // the step being sent
    int confirmed = 0;   // the last step the drive confirmed

  private:
    DriveSaveReporter &reporter_;
    const StopRequest &stop_;
};

// Sleeps in slices of 50 ms and throws SaveStopRequested once a stop is requested.
class StopInPauses : public Sleeper {
  public:
    explicit StopInPauses(const StopRequest &stop) : stop_(stop) {}
    void SleepMs(int ms) override {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            if (Requested(stop_))
                throw SaveStopRequested{};
            const auto now = std::chrono::steady_clock::now();
            if (now >= end)
                return;
            std::this_thread::sleep_for(
                std::min<std::chrono::steady_clock::duration>(std::chrono::milliseconds(50), end - now));
        }
    }

  private:
    const StopRequest &stop_;
};

DriveSaveOutcome OutcomeOf(SaveOutcome outcome) {
    switch (outcome) {
    case SaveOutcome::kValueRefused:
        return DriveSaveOutcome::kValueRefused;
    case SaveOutcome::kStepFailed:
        return DriveSaveOutcome::kStepFailed;
    case SaveOutcome::kSaved:
        break;
    }
    return DriveSaveOutcome::kSaved;
}

// The backup the order asks for, read before anything is written and handed to the reporter. False
// when one was asked for and none could be written: the drive is then left as it was.
bool BackUpFirst(const DriveTarget &target, const DriveSaveOrder &order, DriveSaveReporter &reporter,
                 DriveBackup &backup) {
    if (!order.backUp)
        return true;
    backup = BackUpDrive(target, order.port, reporter, order.backupFolder);
    reporter.OnBackup(backup);
    return !backup.path.empty();
}

// The drives of one open line interleaved, as SaveDrives describes: the reporters made first, on the
// calling thread, then procedure(target, reporter, pauses) for each drive on a thread of its own.
template <typename Result, typename Procedure>
std::vector<Result> RunOnDrives(const ModbusLine &line, const std::vector<std::uint8_t> &slaves,
                                const DriveSaveReporterFactory &makeReporter, const Procedure &procedure) {
    std::vector<std::unique_ptr<DriveSaveReporter>> reporters;
    reporters.reserve(slaves.size());
    for (const std::uint8_t slave : slaves)
        reporters.push_back(makeReporter(slave));
    std::vector<Result> results(slaves.size());
    RunInterleaved(slaves.size(), [&](std::size_t i, LinePauses &pauses) {
        DriveTarget target{line, slaves[i]};
        target.line.dropForeignReplies = true; // a late reply of one drive is no answer for another
        results[i] = procedure(target, *reporters[i], pauses);
    });
    return results;
}

} // namespace

SaveValues DriveSaveValues(const DriveSaveOrder &order, std::uint8_t slave) {
    SaveValues values{ValuesOf(order.form)};
    if (order.registers)
        UseRawWords(order.form, *order.registers, values);
    if (order.keepAddress) {
        values.values[ParameterId::kDeviceAddr] = slave;
        values.exact[static_cast<std::size_t>(ParameterId::kDeviceAddr)] = true;
    }
    return values;
}

DriveSaveResult SaveDrive(const DriveTarget &target, const DriveSaveOrder &order, DriveSaveReporter &reporter,
                          const StopRequest &stop, LinePauses *pauses) {
    DriveSaveResult result;
    result.slave = target.slave;
    if (Requested(stop)) {
        result.outcome = DriveSaveOutcome::kStopped;
        result.stopped = result.stoppedBeforeStart = true;
        return result;
    }
    if (!BackUpFirst(target, order, reporter, result.backup)) {
        result.outcome = DriveSaveOutcome::kBackupFailed;
        return result;
    }
    const SaveValues values = DriveSaveValues(order, target.slave);
    StopAtSteps steps(reporter, stop);
    StopInPauses ownPauses(stop);
    LinePauseSleeper sleeper(pauses, ownPauses);
    const SaveDrain drain = order.drain ? order.drain : SaveDrain(DiscardReadBeforeSave);
    SaveResult save;
    bool stopped = false;
    try {
        save = SaveForm(target, order.form, values, steps, sleeper, drain);
    } catch (const SaveStopRequested &) {
        stopped = true;
    }
    result.stepsConfirmed = steps.confirmed;
    result.storeSent = steps.sending == kSaveStepCount;
    result.storeConfirmed = steps.confirmed == kSaveStepCount;
    if (stopped) {
        result.stopped = true;
        if (!result.storeConfirmed) {
            result.outcome = DriveSaveOutcome::kStopped;
            return result;
        }
        result.message = steps.message; // only the pause after the store was left
        return result;
    }
    result.outcome = OutcomeOf(save.outcome);
    result.failedStep = save.step;
    result.exchange = save.exchange;
    result.message = save.message;
    return result;
}

std::vector<DriveSaveResult> SaveDrives(const ModbusLine &line, const std::vector<std::uint8_t> &slaves,
                                        const DriveSaveOrder &order,
                                        const DriveSaveReporterFactory &makeReporter,
                                        const StopRequest &stop) {
    return RunOnDrives<DriveSaveResult>(
        line, slaves, makeReporter,
        [&](const DriveTarget &target, DriveSaveReporter &reporter, LinePauses &pauses) {
            return SaveDrive(target, order, reporter, stop, &pauses);
        });
}

DriveDefaultsResult LoadDriveDefaults(const DriveTarget &target, const DriveSaveOrder &order,
                                      DriveSaveReporter &reporter, const StopRequest &stop,
                                      LinePauses *pauses) {
    DriveDefaultsResult result;
    result.slave = target.slave;
    result.outcome = DriveDefaultsOutcome::kStopped;
    if (Requested(stop))
        return result;
    if (!BackUpFirst(target, order, reporter, result.backup)) {
        result.outcome = DriveDefaultsOutcome::kBackupFailed;
        return result;
    }
    if (order.backUp && Requested(stop)) // the default load has no step of its own to stop at
        return result;
    const StopRequest never;
    StopInPauses ownPauses(never); // a command that went out has its retries
    LinePauseSleeper sleeper(pauses, ownPauses);
    result.exchange = LoadDefaultParameters(target, reporter, sleeper);
    result.outcome = result.exchange.ok() ? DriveDefaultsOutcome::kLoaded : DriveDefaultsOutcome::kFailed;
    return result;
}

std::vector<DriveDefaultsResult> LoadDefaultsIntoDrives(const ModbusLine &line,
                                                        const std::vector<std::uint8_t> &slaves,
                                                        const DriveSaveOrder &order,
                                                        const DriveSaveReporterFactory &makeReporter,
                                                        const StopRequest &stop) {
    return RunOnDrives<DriveDefaultsResult>(
        line, slaves, makeReporter,
        [&](const DriveTarget &target, DriveSaveReporter &reporter, LinePauses &pauses) {
            return LoadDriveDefaults(target, order, reporter, stop, &pauses);
        });
}

} // namespace vexlor

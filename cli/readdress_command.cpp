// vexlorctl readdress NEW: gives the drive at --slave the address NEW (commission/readdress.h), then
// waits for the operator to restart it and finds it at NEW; --confirm only looks for it there.
#include "cli/cli_context.h"
#include "cli/command_steps.h"
#include "cli/interrupt.h"
#include "cli/run_output.h"
#include "cli/strict_option.h"
#include "commission/drive_run.h"
#include "commission/readdress.h"
#include "commission/slave_address.h"
#include "modbus/drive_exception.h"
#include "modbus/frame_summary.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <thread>

namespace vexlor::cli {
namespace {

// Sleeps in slices of 100 ms, so that Ctrl-C ends a wait within a tenth of a second.
class InterruptibleSleeper : public Sleeper {
  public:
    // The deadline is fixed once, so slices that oversleep don't add up. The flag is read before
    // each slice, so a signal already pending returns without sleeping. The last slice is cut to
    // what remains: 250 ms sleeps 100, 100 and about 50. If the deadline passes between the test
    // and the subtraction, the slice is negative and sleep_for returns at once.
    void SleepMs(int ms) override {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!ScopedInterruptFlag::Signal() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
                std::chrono::milliseconds(100), end - std::chrono::steady_clock::now()));
    }
};

std::string Slave(int address) {
    return "slave " + std::to_string(address);
}

// The command that confirms later, on the line of this run.
std::string ConfirmCommand(const DriveSession &drive, int newAddress) {
    // For port COM3, 19200 bit/s and new address 5 this gives "vexlorctl -p COM3 -b 19200
    // readdress 5 --confirm". --slave is left out because Confirm looks only at NEW.
    std::string command = "vexlorctl -p " + drive.port();
    if (drive.options.baud != 9600)
        command += " -b " + std::to_string(drive.options.baud);
    return command + " readdress " + std::to_string(newAddress) + " --confirm";
}

// What a look at the new address found, for a message: "nothing answers at slave 5".
std::string LookText(const AddressLook &look, int address) {
    switch (look.state) {
    case AddressState::kFree:
        return "nothing answers at " + Slave(address);
    case AddressState::kDrive:
        return "a drive answers at " + Slave(address) + " with device address " +
               std::to_string(look.deviceAddress);
    // An exceptionCode of 0 means that the reply was no exception, so the text then claims only
    // that something answered.
    case AddressState::kOtherReply:
        return look.exceptionCode ? "a drive at " + Slave(address) + " answers exception " +
                                        std::to_string(look.exceptionCode) + " (" +
                                        ExceptionCodeMeaning(look.exceptionCode) + ")"
                                  : "something answers at " + Slave(address) + ", but no clean reply";
    case AddressState::kNotSent:
        return "the request to " + Slave(address) + " could not be written";
    }
    return {};
}

// One look at address on a line opened for it alone, quietly: while a drive restarts, its adapter (or a
// simulator) may be gone for a moment or come back as another device.
AddressLook LookOnAFreshLine(CliContext &run, const GlobalOptions &options, std::uint8_t address) {
    CliLine line(run, options);
    int code = kExitOk;
    std::string error;
    // A port that can't be opened becomes a look of kNotSent, and code and error stay local.
    // During the wait this is one more unsuccessful look, not a failure of the command.
    if (!line.Open(options.baud, code, error))
        return {AddressState::kNotSent, 0, 0};
    const AddressLook look = LookAt(line.slot(), address);
    line.Close();
    return look;
}

// Looks at newAddress, not at the session's own slave, and leaves --wait unused: there is one look
// and no retry. A failed Connect returns without a further message from here.
void Confirm(DriveSession &drive, std::uint8_t newAddress) {
    if (!drive.Connect())
        return;
    const AddressLook look = LookAt(drive.line().slot, newAddress);
    drive.Disconnect();
    if (FoundAt(look, newAddress)) {
        drive.out() << Slave(newAddress) << " answers with device address " << int(newAddress)
                    << ": the drive is readdressed" << std::endl;
        drive.Note("found at " + std::to_string(newAddress));
        return;
    }
    drive.Fail(kExitDriveFailed, LookText(look, newAddress) +
                                     ": not confirmed; restart the drive (power off and on) and try again, or "
                                     "find it with `vexlorctl scan`");
}

// Why the check refused to write, with what to do.
std::string CheckProblem(ReaddressCheck check, const AddressLook &drive, const AddressLook &atNew, int address,
                         int newAddress) {
    // Goes into each refusal, because CheckProblem is called only when attempt.written is false.
    const std::string nothing = ": nothing was written";
    switch (check) {
    case ReaddressCheck::kNoDrive:
        return "nothing answers at " + Slave(address) + nothing +
               "; check --slave (the drive's address now), --baud, the wiring, or find the drive with "
               "`vexlorctl scan`";
    case ReaddressCheck::kDriveUnclear:
        return LookText(drive, address) + nothing + "; check --baud and the line";
    case ReaddressCheck::kTaken:
        return LookText(atNew, newAddress) + nothing +
               ": two drives must not share an address; choose another one, or take that drive off the line";
    case ReaddressCheck::kNotSent:
        return "the line could not be written" + nothing + "; check the port";
    default:
        return {};
    }
}

// Runs in three stages, each ending the command if it fails: the check and write on the session's
// line, the verdict on the steps, then the wait for the restart. Once the steps have succeeded the
// address is stored, so later messages must say so even when the drive isn't found.
void Readdress(CliContext &run, DriveSession &drive, std::uint8_t newAddress, int waitSeconds) {
    const int address = drive.slave();
    // Tested before Connect, so a request that changes nothing doesn't open the port.
    if (address == newAddress) {
        drive.Fail(kExitUsage, Slave(address) + " is the drive's address already: nothing to change");
        return;
    }
    if (!drive.Connect())
        return;
    CliReporter reporter(drive);
    RealSleeper sleeper;
    const ReaddressRun attempt = CheckAndWriteNewAddress(drive.target(), newAddress, reporter, sleeper);
    // Closed before the wait, because LookOnAFreshLine opens a line of its own for each look. The
    // results stay usable, since attempt is held by value.
    drive.Disconnect();
    // Covers a refusal by the check, where result holds no step to report. Past this point at
    // least one write was tried.
    if (!attempt.written) {
        drive.Fail(kExitDriveFailed,
                   CheckProblem(attempt.check, attempt.drive, attempt.atNew, address, newAddress));
        return;
    }
    const ReaddressResult &result = attempt.result;
    if (result.outcome == ReaddressOutcome::kStepFailed) {
        // The step number decides what the operator is told. Going from 1 to 5, a failure at step
        // 1 reports that nothing was changed; a failure at a later step reports that 5 is written
        // but not stored, so the drive is back at 1 after a restart.
        drive.Fail(kExitDriveFailed, result.message + " [step " + std::to_string(result.step) + ", " +
                                         StatusWithException(result.exchange) + "]" +
                                         (result.step == 1 ? "; nothing was changed"
                                                           : "; the address is written but not stored: the "
                                                             "drive keeps " +
                                                                 std::to_string(address) +
                                                                 " after a restart"));
        return;
    }
    drive.talk() << Slave(address) << ": device address " << int(newAddress)
                 << " written and stored in flash; the drive takes it after a restart" << std::endl;
    // With --wait 0 the run ends here without a failure, though nobody has yet seen the drive at
    // NEW. The confirm command is printed for that later look.
    if (waitSeconds == 0) {
        drive.talk() << "Restart the drive (power off and on), then confirm with: "
                     << ConfirmCommand(drive, newAddress) << std::endl;
        drive.Note("stored " + std::to_string(newAddress) + ", restart to take it");
        return;
    }
    drive.talk() << "Restart the drive now (power off and on). Waiting up to " << waitSeconds
                 << " s for it to answer at " << int(newAddress) << " (Ctrl-C stops the wait) ..." << std::endl;
    // Must exist before the wait starts: the stop callback and waitSleeper both read its signal,
    // so Ctrl-C ends the wait through kStopped and the operator still learns how to confirm.
    ScopedInterruptFlag interrupt;
    InterruptibleSleeper waitSleeper;
    AddressLook last;
    // waitSeconds is at most 3600 by the option's range, so the product is at most 3,600,000 ms
    // and fits an int. last receives a look for the time-out message.
    const WaitEnd end = WaitForDriveAt(
        newAddress, [&] { return LookOnAFreshLine(run, drive.options, newAddress); },
        [] { return ScopedInterruptFlag::Signal() != 0; }, waitSeconds * 1000, kReaddressLookEveryMs,
        waitSleeper, &last);
    // Shared by both unsuccessful ends, since the store is already done whether the wait runs out
    // or is stopped.
    const std::string later = "; the drive has stored " + std::to_string(newAddress) +
                              ": after its restart confirm with: " + ConfirmCommand(drive, newAddress);
    switch (end) {
    case WaitEnd::kFound:
        drive.out() << Slave(newAddress) << " answers with device address " << int(newAddress)
                    << ": the drive is readdressed" << std::endl;
        drive.Note("found at " + std::to_string(newAddress));
        break;
    case WaitEnd::kTimedOut:
        drive.Fail(kExitDriveFailed, "not confirmed within " + std::to_string(waitSeconds) + " s: " +
                                         LookText(last, newAddress) + later);
        break;
    case WaitEnd::kStopped:
        drive.Fail(kExitDriveFailed, "stopped waiting" + later);
        // Comes after Fail, which carries kExitDriveFailed, so that the exit code set last is the
        // one for the signal.
        drive.SetExitCode(InterruptExitCode(ScopedInterruptFlag::Signal()));
        break;
    }
}

} // namespace

// The callback keeps references to ctx and a, so both must outlive the parsing of app. NEW is
// taken as text and checked in the callback, because its upper limit depends on --any-address, a
// global option.
void AddReaddressCommand(CLI::App &app, CliContext &ctx, ReaddressArgs &a) {
    auto *cmd = app.add_subcommand(
        "readdress", "Give the drive at --slave the address NEW (3000 := NEW, stored in flash), then find it there");
    cmd->add_option("NEW", a.newAddress, "the new slave address, 1 to 247 (248 to 255 with --any-address)")
        ->required();
    cmd->add_flag("--confirm", a.confirm,
                  "write nothing: look for the restarted drive at NEW and say whether it answers there");
    AddStrictIntOption(*cmd, "--wait", a.waitSeconds, 0, 3600,
                       "after the store, wait up to S seconds for the restarted drive to answer at NEW "
                       "(default 60; 0: do not wait, confirm later with --confirm)")
        ->type_name("S");
    cmd->footer(
        "New drives all come at one address: put them on the line one at a time. readdress first looks at "
        "--slave (a drive must answer there) and at NEW (nothing may answer there: then nothing is "
        "written). It writes NEW into the device address register and has the drive store it in flash; "
        "the drive answers at its old address until it restarts. Then it waits for you to restart the "
        "drive (power off and on) and looks at NEW every half second until the drive answers there "
        "(exit 0), the wait ends (exit 1), or Ctrl-C stops it (exit 130; the address stays stored).\n"
        "Examples:\n"
        "  vexlorctl -p COM3 -s 1 readdress 5\n"
        "      the new drive at 1 takes 5; restart it while vexlorctl waits\n"
        "  vexlorctl -p COM3 -s 1 readdress 5 --wait 0\n"
        "  vexlorctl -p COM3 readdress 5 --confirm\n"
        "      store now, restart later, then confirm");
    cmd->callback([&ctx, &a] {
        // A list is refused before ForEachSlave, which would otherwise run the command once per
        // slave and try to give several drives the same address.
        if (IsSlaveListText(ctx.options.slave)) {
            ctx.Fail(kExitUsage, "readdress takes one drive: give --slave the address it answers at now");
            return;
        }
        if (IsLineListText(ctx.options.port)) {
            ctx.Fail(kExitUsage, "readdress takes one drive: give --port one line");
            return;
        }
        std::string error;
        const auto newAddress = ParseSlaveAddress(a.newAddress, AddressRule{true, ctx.options.anyAddress}, error);
        // An empty optional compares unequal to kBroadcastAddress, so a failed parse keeps its own
        // error text. Only a parsed 0 gets this one, and both cases end in the usage failure
        // below.
        if (newAddress == kBroadcastAddress) // the rule's own advice would be --broadcast
            error = "0 is the broadcast address, which no drive can take; give 1 to 247";
        if (!newAddress || newAddress == kBroadcastAddress) {
            ctx.Fail(kExitUsage, "NEW: " + error);
            return;
        }
        // address is copied into the lambda as a plain value, which is valid because the empty
        // case has returned above.
        ctx.ForEachSlave([&ctx, &a, address = *newAddress](DriveSession &drive) {
            if (a.confirm)
                Confirm(drive, address);
            else
                Readdress(ctx, drive, address, a.waitSeconds);
        });
    });
}

} // namespace vexlor::cli

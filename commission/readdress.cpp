/*
 * Moves a drive to another address with two register writes, guarded by two probes beforehand and
 * a polling wait afterwards. CheckAndWriteNewAddress takes the guarded path: CheckReaddress probes
 * the present and then the new address, and kReady alone leads on to WriteNewAddress, which sends
 * the address and then the store command through SendStep. WaitForDriveAt is a separate call for
 * the time after the restart and judges each look with FoundAt. Time-outs, retry pauses and texts
 * come from the save's parameter fields, and no state is kept here between calls.
 */
#include "commission/readdress.h"

#include "drive/parameter_fields.h"
#include "drive/write_attempts.h"

#include <algorithm>
#include <chrono>

namespace vexlor {
namespace {

constexpr int kPauseBetweenStepsMs = 100; // as between two steps of a save
// These numbers pick fields out of the save's steps; the operator sees 1 and 2 instead, so save
// step 12 is reported as step 2 of 2.
constexpr int kAddressStep = 1;           // the save's steps that readdressing takes
constexpr int kStoreStep = 12;
constexpr std::uint16_t kStoreInFlash = 0;

// Sends one step with the save's attempts; true when the drive confirmed it.
bool SendStep(const DriveTarget &target, int saveStep, int number, std::uint16_t value, Reporter &reporter,
              Sleeper &sleeper, ReaddressResult &result) {
    const ParameterField &field = FieldOfSaveStep(saveStep);
    reporter.OnSaveStep(number, kReaddressStepCount, field.label);
    const ExchangeResult sent = WriteWithAttempts(
        [&] { return WriteRegister(target.line, target.slave, field.firstRegister, value, field.replyTimeoutMs); },
        field.retryPauseMs, reporter, sleeper);
    if (sent.ok())
        return true;
    // The values follow the order in which ReaddressResult declares its fields, so reordering
    // those fields breaks this line.
    result = {ReaddressOutcome::kStepFailed, number, sent, field.failureText};
    reporter.ShowMessage(result.message);
    return false;
}

} // namespace

int ReaddressProbeMs() {
    return FieldOfSaveStep(kAddressStep).replyTimeoutMs;
}

AddressLook LookAt(int slot, std::uint8_t address) {
    const Probe probe = ProbeConfiguration(slot, address, ReaddressProbeMs());
    AddressLook look;
    switch (probe.result) {
    case ProbeResult::kSilent:
        look.state = AddressState::kFree;
        break;
    case ProbeResult::kDrive:
        look.state = AddressState::kDrive;
        // The mask drops the high byte: a word of 0x0105 gives address 5.
        look.deviceAddress = probe.words[0] & 0xFF;
        break;
    case ProbeResult::kException:
        look.state = AddressState::kOtherReply;
        look.exceptionCode = probe.exceptionCode;
        break;
    case ProbeResult::kGarbled:
        // exceptionCode stays 0 here, while the case above carries the drive's own code.
        look.state = AddressState::kOtherReply;
        break;
    case ProbeResult::kNotSent:
        look.state = AddressState::kNotSent;
        break;
    }
    return look;
}

bool FoundAt(const AddressLook &look, std::uint8_t newAddress) {
    return look.state == AddressState::kDrive && look.deviceAddress == newAddress;
}

ReaddressResult WriteNewAddress(const DriveTarget &target, std::uint8_t newAddress, Reporter &reporter,
                                Sleeper &sleeper) {
    ReaddressResult result;
    // Returning here keeps the store command from going out after an address write that the drive
    // did not confirm.
    if (!SendStep(target, kAddressStep, 1, newAddress, reporter, sleeper, result)) // high byte 0
        return result;
    sleeper.SleepMs(kPauseBetweenStepsMs);
    if (!SendStep(target, kStoreStep, 2, kStoreInFlash, reporter, sleeper, result))
        return result;
    // The pause follows the last step too, so a successful call leaves the same gap before
    // whatever the caller sends next.
    sleeper.SleepMs(kPauseBetweenStepsMs);
    return result;
}

ReaddressCheck CheckReaddress(int slot, std::uint8_t address, std::uint8_t newAddress, AddressLook *drive,
                              AddressLook *atNew) {
    // Compared before any probe: with equal addresses the second look would meet the drive itself
    // and report its own address as taken.
    if (address == newAddress)
        return ReaddressCheck::kSameAddress;
    const AddressLook here = LookAt(slot, address);
    if (drive)
        *drive = here;
    switch (here.state) {
    case AddressState::kFree:
        return ReaddressCheck::kNoDrive;
    case AddressState::kOtherReply:
        return ReaddressCheck::kDriveUnclear;
    case AddressState::kNotSent:
        return ReaddressCheck::kNotSent;
    case AddressState::kDrive:
        break;
    }
    const AddressLook there = LookAt(slot, newAddress);
    if (atNew)
        *atNew = there;
    switch (there.state) {
    case AddressState::kFree:
        return ReaddressCheck::kReady;
    case AddressState::kNotSent:
        return ReaddressCheck::kNotSent;
    // A clean reply, an exception and a garbled frame all end here, because in each case bytes
    // came back from an address that has to be silent.
    default:
        return ReaddressCheck::kTaken;
    }
}

ReaddressRun CheckAndWriteNewAddress(const DriveTarget &target, std::uint8_t newAddress, Reporter &reporter,
                                     Sleeper &sleeper) {
    ReaddressRun run;
    run.check = CheckReaddress(target.line.slot, target.slave, newAddress, &run.drive, &run.atNew);
    if (run.check != ReaddressCheck::kReady)
        return run;
    // Set before the outcome is known, so a failed write has written true as well; result.outcome
    // tells the two apart.
    run.written = true;
    run.result = WriteNewAddress(target, newAddress, reporter, sleeper);
    return run;
}

WaitEnd WaitForDriveAt(std::uint8_t newAddress, const std::function<AddressLook()> &look,
                       const std::function<bool()> &stop, int limitMs, int everyMs, Sleeper &sleeper,
                       AddressLook *last) {
    using Clock = std::chrono::steady_clock;
    // The steady clock keeps a change of the system time from stretching or cutting the wait.
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(limitMs);
    for (;;) {
        if (stop())
            return WaitEnd::kStopped;
        const AddressLook seen = look();
        if (last)
            *last = seen;
        if (FoundAt(seen, newAddress))
            return WaitEnd::kFound;
        // Asked again because a look can take long, and a stop during it should not have to sit
        // through the sleep as well.
        if (stop())
            return WaitEnd::kStopped;
        // The limit is tested after the look, so even a limitMs of 0 gives one look unless stop is
        // already set, and a look under way can overrun the limit.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0)
            return WaitEnd::kTimedOut;
        // With everyMs 500 and 200 ms left it sleeps 200 ms, then looks once more before timing
        // out.
        sleeper.SleepMs(static_cast<int>(std::min<long long>(everyMs, left)));
    }
}

} // namespace vexlor

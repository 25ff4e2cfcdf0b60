#pragma once
// Readdressing: new drives all come at one address, so each is put on the line alone and given an
// address of its own. The drive keeps answering at its old address until it restarts; the new one is
// written into the device address register and stored in flash exactly as a save writes its first and
// its last step (same registers, reply time-outs, three attempts, retry pauses, failure messages, and
// the save's 100 ms between two steps). Nothing is written while anything answers at the new address.
//
// The steps are window-free and speak types; the shell (vexlorctl readdress) and the window's drives
// list make their own texts and decide how to wait for the restart (WaitForDriveAt, or a timer that
// calls FindDriveAt).

#include "commission/scan_probe.h"
#include "drive/drive_target.h"
#include "drive/operator_reporter.h"
#include "modbus/transactions.h"

#include <cstdint>
#include <functional>
#include <string>

namespace vexlor {

// How long a look at an address waits for the first byte of a reply: the reply time-out of the save's
// address step (1000 ms), far longer than a scan's, so that a slow drive is not taken for a free address.
int ReaddressProbeMs();

// What answers at one address of the line (a read of 3000-3003, commission/scan_probe.h).
enum class AddressState {
    kFree,       // nothing answered
    kDrive,      // a drive answered; its device address register is in Look::deviceAddress
    kOtherReply, // bytes came that are no clean reply (an exception, a garbled or foreign frame)
    kNotSent,    // the request could not be written: the line is gone
};

struct AddressLook {
    AddressState state = AddressState::kFree;
    int deviceAddress = 0;  // low byte of 3000 when a drive answered
    std::uint8_t exceptionCode = 0; // with kOtherReply after an exception reply
};

// One look at address on the open line of slot.
AddressLook LookAt(int slot, std::uint8_t address);

// Whether the drive found at newAddress is the readdressed one: it answers there and its device
// address register holds newAddress.
bool FoundAt(const AddressLook &look, std::uint8_t newAddress);

enum class ReaddressOutcome {
    kStored,     // the new address is written and the drive confirmed the store in flash
    kStepFailed, // three attempts of a step failed; after a failed address step nothing is stored
};

struct ReaddressResult {
    ReaddressOutcome outcome = ReaddressOutcome::kStored;
    int step = 0;            // the failed step: 1 the device address, 2 the store in flash; 0 when stored
    ExchangeResult exchange; // the last attempt's result of a failed step
    std::string message;     // the failed step's failure message (the save's text), empty when stored
};

constexpr int kReaddressStepCount = 2;

// Writes newAddress (1..255, as the caller's address rule allowed it) into the device address register
// of target, then the store-in-flash command. Reports each step as OnSaveStep(n, 2, label), each failed
// attempt through the reporter's status line, a failed step's message with ShowMessage. Checks nothing
// on the line first: see CheckReaddress.
ReaddressResult WriteNewAddress(const DriveTarget &target, std::uint8_t newAddress, Reporter &reporter,
                                Sleeper &sleeper);

// What the check before a readdress found.
enum class ReaddressCheck {
    kReady,        // the drive answers at its address and nothing answers at the new one
    kSameAddress,  // the new address is the one it has
    kNoDrive,      // nothing answers at the drive's address
    kDriveUnclear, // something answers at the drive's address, but no clean reply
    kTaken,        // something answers at the new address
    kNotSent,      // a request could not be written
};

// Looks at the drive's address, then at newAddress; nothing is written. looks receives both looks
// (first the drive's, then the new address's; the second only when the first found a drive).
ReaddressCheck CheckReaddress(int slot, std::uint8_t address, std::uint8_t newAddress,
                              AddressLook *drive = nullptr, AddressLook *atNew = nullptr);

// A readdress of the drive at target: the check (CheckReaddress), then, only when it found the line
// ready, the write (WriteNewAddress). One call, so no front end writes while another drive answers at
// the new address.
struct ReaddressRun {
    ReaddressCheck check = ReaddressCheck::kReady;
    AddressLook drive;    // the look at the drive's address
    AddressLook atNew;    // the look at the new address (only when the first found a drive)
    bool written = false; // the check was kReady and the write was made: result says how it went
    ReaddressResult result;
};

ReaddressRun CheckAndWriteNewAddress(const DriveTarget &target, std::uint8_t newAddress, Reporter &reporter,
                                     Sleeper &sleeper);

// How often the wait for the restarted drive looks at its new address (WaitForDriveAt's everyMs).
constexpr int kReaddressLookEveryMs = 500;

// Waits for the restarted drive at newAddress: calls look every everyMs (the first at once) until it
// finds the drive there (FoundAt), limitMs have passed, or stop returns true. look opens what it needs
// for one look (a shell reopens its line, since a restarted adapter or simulator may come back as
// another device) and returns its AddressLook. Returns the last look.
enum class WaitEnd { kFound, kTimedOut, kStopped };
WaitEnd WaitForDriveAt(std::uint8_t newAddress, const std::function<AddressLook()> &look,
                       const std::function<bool()> &stop, int limitMs, int everyMs, Sleeper &sleeper,
                       AddressLook *last = nullptr);

} // namespace vexlor

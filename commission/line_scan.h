#pragma once
// The search for drives on one line: at each baud rate of a plan the line is opened afresh, every
// address of the plan gets one probe (ProbeConfiguration, commission/scan_probe.h), and the line is
// closed again. Both front ends run it: the shell's `scan` and the window's drives list. What they
// show is theirs; here are only values.
//
// Everything runs on the caller's thread, and every call back (ScanLineAccess, ScanWatcher) comes on
// that thread too, so a window may pump its events in ScanWatcher::BeforeProbe and a shell may poll its
// signal flag there.
//
//   ScanPlan plan{{9600, 19200}, {1, 2, 3}, 0};
//   if (const auto low = CheckScanTimeout(plan)) ...       // refuse, naming low->leastMs
// or, from what the operator typed:
//   ScanPlanRefusal refusal;
//   const auto plan = ParseScanPlan(ratesText, addressesText, 0, AddressRule{}, refusal);
//   if (!plan) ... refusal.fault ...                        // the front end words it
//   const ScanOutcome outcome = ScanLine(plan, access, watcher);
//   for (const ScanAnswer &a : outcome.answers) ... NoteOf(a) ...

#include "commission/scan_probe.h"
#include "commission/slave_address.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vexlor {

// The rates a drive can be set to, slowest first: what a scan tries when no rate is given.
constexpr int kScanBaudRates[] = {2400, 4800, 9600, 19200, 38400};
// What a scan probes: every slave at every baud, rates in the order given, addresses in the order
// given within each rate.
struct ScanPlan {
    std::vector<int> bauds;
    std::vector<std::uint8_t> slaves;
    // The wait for the first reply byte of each probe in ms; 0: ProbeFirstByteMs of each rate.
    int firstByteMs = 0;
};

// The plan with the default rates (kScanBaudRates), every single drive's address (kFirstDriveAddress to
// kLastDriveAddress, commission/slave_address.h) and the default time-out.
ScanPlan DefaultScanPlan();

// A first-byte time-out that cannot catch a reply at the slowest rate of the plan.
struct ScanTimeoutTooShort {
    int baud;    // the slowest rate of the plan
    int leastMs; // ProbeMinimumMs(baud): the shortest time-out that can catch a reply there
};

// Nothing when the plan's time-out can catch a reply at each of its rates, or is the default (0).
// A plan without rates has nothing to check.
std::optional<ScanTimeoutTooShort> CheckScanTimeout(const ScanPlan &plan);

// The first-byte wait of each probe at baud under plan.
int ScanFirstByteMs(const ScanPlan &plan, int baud);

// The rates a typed list of scan rates may hold.
constexpr std::int64_t kLowestScanRate = 50;
constexpr std::int64_t kHighestScanRate = 4000000;

// Which part of a typed plan was refused, in the order they are checked.
enum class ScanPlanFault {
    kRates,     // the rates list (ParseNumberList, kLowestScanRate..kHighestScanRate, no ranges)
    kTimeout,   // the time-out cannot catch a reply at the slowest rate (tooShort)
    kAddresses, // the addresses list (ParseSlaveAddresses under the caller's rule)
};

struct ScanPlanRefusal {
    ScanPlanFault fault = ScanPlanFault::kRates;
    std::string error;              // kRates, kAddresses: the list rule's English sentence
    ScanTimeoutTooShort tooShort{}; // kTimeout
};

// The plan typed by the operator. A text that is not given keeps DefaultScanPlan's list; a given one,
// even empty, must be a valid list. firstByteMs as ScanPlan::firstByteMs (0: the default). Returns the
// plan, or nothing with refusal set to the first part that fails; nothing of a refused plan may be sent.
std::optional<ScanPlan> ParseScanPlan(const std::optional<std::string> &ratesText,
                                      const std::optional<std::string> &addressesText, int firstByteMs,
                                      const AddressRule &rule, ScanPlanRefusal &refusal);

// A drive or an exception that answered a probe.
struct ScanAnswer {
    int baud;             // the rate it answered at
    std::uint8_t address; // the address it answered at
    Probe probe;          // ProbeResult::kDrive or ProbeResult::kException
};

// What the operator should know about an answer, as facts (the front end words them).
struct ScanNote {
    // The drive answered with an exception (ScanAnswer::probe.exceptionCode); the others are false.
    bool exception = false;
    // Its baud register (probe.words[3]) differs from the rate it answered at: it will talk at the
    // other rate after its next start.
    bool baudDiffers = false;
    // Its subdivision (probe.words[1]) is not one the save accepts (IsAcceptedIndexer).
    bool subdivisionRefused = false;

    bool empty() const { return !exception && !baudDiffers && !subdivisionRefused; }
};

ScanNote NoteOf(const ScanAnswer &answer);

// Where a scan stands, given before each probe.
struct ScanProgress {
    int done;             // probes made so far
    int total;            // probes of the whole plan
    int baud;             // the rate of the next probe
    std::uint8_t address; // the address of the next probe
    int found;            // answers so far
};

// How the caller reaches its line. The shell opens through its drive session, the window through its
// own connection code; both hand back a port slot (serial/port_table.h).
class ScanLineAccess {
  public:
    virtual ~ScanLineAccess() = default;
    // Opens the line at baud (closing whatever the caller held open before) and returns its slot, or -1
    // when it does not open; the caller has then recorded why, and the scan ends (kLineNotOpened)
    // without a Close.
    virtual int Open(int baud) = 0;
    // Closes what the last successful Open opened.
    virtual void Close() = 0;
};

// The caller's eye on a scan.
class ScanWatcher {
  public:
    virtual ~ScanWatcher() = default;
    // Before the line is opened at each rate: true ends the scan there (kStopped), before the open.
    // The default never stops there; BeforeProbe still can.
    virtual bool StopBeforeRate(int baud) {
        static_cast<void>(baud);
        return false;
    }
    // Before each probe: where the scan stands. False ends the scan before that probe (kStopped).
    virtual bool BeforeProbe(const ScanProgress &progress) = 0;
    // Each answer as soon as it came (answer is the last of the outcome's answers so far).
    virtual void Found(const ScanAnswer &answer) { static_cast<void>(answer); }
};

enum class ScanEnd {
    kCompleted,     // every probe of the plan was made
    kStopped,       // the watcher stopped it (the line at that point was closed)
    kLineNotOpened, // ScanLineAccess::Open failed at stoppedBaud
    kProbeNotSent,  // a request could not be written at stoppedBaud (the line was closed)
};

struct ScanOutcome {
    std::vector<ScanAnswer> answers; // in the order found
    int done = 0;                    // probes made (the one that could not be sent included)
    int total = 0;                   // probes of the whole plan
    int garbled = 0;                 // probes that got bytes that were no good reply
    ScanEnd end = ScanEnd::kCompleted;
    int stoppedBaud = 0; // the rate at which a kLineNotOpened or kProbeNotSent end came, else 0
};

// Runs plan on the caller's line: for each rate, StopBeforeRate, Open, then for each address
// BeforeProbe and the probe, reporting each answer to Found; Close after the last address of the rate.
// Returns what was found and how the scan ended; the line is closed on every end.
ScanOutcome ScanLine(const ScanPlan &plan, ScanLineAccess &line, ScanWatcher &watcher);

} // namespace vexlor

// The scan of a line on a scripted line of several drives: what it finds at each rate, the notes of
// the answers, the stop from the watcher at a probe boundary, a line that does not open, a probe that
// cannot be sent, the time-out rule, and a plan typed as text.
#include "commission/line_scan.h"

#include "serial/port_table.h"
#include "tests/support/drive_peer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vexlor::test {
namespace {

// The scripted line through the port table, each open recorded; refuseAt makes the open at that rate
// fail, as a line that does not take the speed.
class PeerAccess : public ScanLineAccess {
  public:
    explicit PeerAccess(std::string path) : path_(std::move(path)) {}
    ~PeerAccess() override {
        if (slot_ >= 0)
            ClosePort(slot_);
    }
    int Open(int baud) override {
        opened.push_back(baud);
        if (baud == refuseAt)
            return -1;
        slot_ = OpenPortPath(path_, baud, nullptr);
        return slot_;
    }
    void Close() override {
        ++closes;
        ClosePort(slot_);
        slot_ = -1;
    }
    bool open() const { return slot_ >= 0; }

    int refuseAt = 0;
    std::vector<int> opened;
    int closes = 0;

  private:
    std::string path_;
    int slot_ = -1;
};

// Records every call; stopAt (the probes done when it is asked) stops the scan before that probe.
class Recorder : public ScanWatcher {
  public:
    bool StopBeforeRate(int baud) override {
        rates.push_back(baud);
        return baud == stopBeforeRate;
    }
    bool BeforeProbe(const ScanProgress &p) override {
        progress.push_back(p);
        if (onProbe)
            onProbe(p);
        return p.done != stopAt;
    }
    void Found(const ScanAnswer &answer) override { found.push_back(answer); }

    int stopAt = -1;
    int stopBeforeRate = 0;
    std::function<void(const ScanProgress &)> onProbe;
    std::vector<int> rates;
    std::vector<ScanProgress> progress;
    std::vector<ScanAnswer> found;
};

// Addresses 1 to 6: a factory drive at 2, a drive with subdivision 3 at 3, a drive that answers every
// request with exception 02 at 4, one whose exception comes with noise after it at 5; 1 and 6 silent.
class LineScanTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetPortTable();
        for (std::uint8_t a = 2; a <= 5; ++a)
            peer->AddDrive(a);
        peer->SetRegister(3, 3001, 3);
        peer->SetFault([](const PeerRequest &r) {
            PeerFault f;
            if (r.address == 4 || r.address == 5)
                f.exceptionCode = 2;
            if (r.address == 5)
                f.trailing = Bytes(8, 0xFF);
            return f;
        });
    }

    std::unique_ptr<DrivePeer> peer = std::make_unique<DrivePeer>();
    PeerAccess access{peer->devicePath()};
    Recorder watcher;
    ScanPlan plan{{9600, 19200}, {1, 2, 3, 4, 5, 6}, 0};
};

TEST_F(LineScanTest, FindsTheDrivesAtEachRateAndNotesWhatTheOperatorShouldKnow) {
    const ScanOutcome outcome = ScanLine(plan, access, watcher);

    EXPECT_EQ(outcome.end, ScanEnd::kCompleted);
    EXPECT_EQ(outcome.done, 12);
    EXPECT_EQ(outcome.total, 12);
    EXPECT_EQ(outcome.garbled, 2); // address 5 at both rates
    EXPECT_EQ(access.opened, (std::vector<int>{9600, 19200}));
    EXPECT_EQ(access.closes, 2);
    EXPECT_FALSE(access.open());

    struct Expected {
        int baud;
        std::uint8_t address;
        ProbeResult result;
        bool exception, baudDiffers, subdivisionRefused;
    };
    const std::vector<Expected> expected = {
        {9600, 2, ProbeResult::kDrive, false, false, false},
        {9600, 3, ProbeResult::kDrive, false, false, true},
        {9600, 4, ProbeResult::kException, true, false, false},
        {19200, 2, ProbeResult::kDrive, false, true, false}, // its register says 9600
        {19200, 3, ProbeResult::kDrive, false, true, true},
        {19200, 4, ProbeResult::kException, true, false, false},
    };
    ASSERT_EQ(outcome.answers.size(), expected.size());
    ASSERT_EQ(watcher.found.size(), expected.size()); // each reported as it came
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const ScanAnswer &a = outcome.answers[i];
        EXPECT_EQ(a.baud, expected[i].baud);
        EXPECT_EQ(a.address, expected[i].address);
        EXPECT_EQ(a.probe.result, expected[i].result);
        EXPECT_EQ(watcher.found[i].address, a.address);
        const ScanNote note = NoteOf(a);
        EXPECT_EQ(note.exception, expected[i].exception);
        EXPECT_EQ(note.baudDiffers, expected[i].baudDiffers);
        EXPECT_EQ(note.subdivisionRefused, expected[i].subdivisionRefused);
        EXPECT_EQ(note.empty(),
                  !expected[i].exception && !expected[i].baudDiffers && !expected[i].subdivisionRefused);
    }
    EXPECT_EQ(outcome.answers[0].probe.words[0], 2); // the drive's address register
    EXPECT_EQ(outcome.answers[1].probe.words[1], 3); // the subdivision it holds
    EXPECT_EQ(outcome.answers[2].probe.exceptionCode, 2);

    // Before every probe, in order: where the scan stands.
    ASSERT_EQ(watcher.progress.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        const ScanProgress &p = watcher.progress[static_cast<std::size_t>(i)];
        EXPECT_EQ(p.done, i);
        EXPECT_EQ(p.total, 12);
        EXPECT_EQ(p.baud, i < 6 ? 9600 : 19200);
        EXPECT_EQ(p.address, plan.slaves[static_cast<std::size_t>(i % 6)]);
    }
    EXPECT_EQ(watcher.progress[2].found, 1); // before address 3: the drive at 2
    EXPECT_EQ(watcher.progress[6].found, 3); // the first rate's three answers
    EXPECT_EQ(watcher.progress[11].found, 6);
    EXPECT_EQ(watcher.rates, (std::vector<int>{9600, 19200}));
}

// A stop from the watcher ends the scan before the probe it was asked about: nothing more goes out,
// the line is closed, and what was found stays.
struct StopCase {
    int stopAt;         // BeforeProbe returns false when this many probes are done
    int stopBeforeRate; // StopBeforeRate returns true at this rate
    int done;
    std::size_t answers;
    std::size_t opens;
};

class LineScanStop : public LineScanTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(LineScanStop, EndsAtAProbeBoundary) {
    watcher.stopAt = GetParam().stopAt;
    watcher.stopBeforeRate = GetParam().stopBeforeRate;
    const ScanOutcome outcome = ScanLine(plan, access, watcher);

    EXPECT_EQ(outcome.end, ScanEnd::kStopped);
    EXPECT_EQ(outcome.done, GetParam().done);
    EXPECT_EQ(peer->RequestCount(), GetParam().done); // no probe after the stop
    EXPECT_EQ(outcome.answers.size(), GetParam().answers);
    EXPECT_EQ(access.opened.size(), GetParam().opens);
    EXPECT_EQ(access.closes, static_cast<int>(GetParam().opens)); // closed on the way out
    EXPECT_FALSE(access.open());
}

INSTANTIATE_TEST_SUITE_P(Boundaries, LineScanStop,
                         ::testing::Values(StopCase{0, 0, 0, 0, 1},      // before the first probe
                                           StopCase{3, 0, 3, 2, 1},      // within the first rate
                                           StopCase{6, 0, 6, 3, 2},      // at the second rate's first
                                           StopCase{-1, 19200, 6, 3, 1}, // before the second rate opens
                                           StopCase{-1, 9600, 0, 0, 0}));

TEST_F(LineScanTest, ALineThatDoesNotOpenEndsTheScanAndKeepsWhatWasFound) {
    access.refuseAt = 19200;
    const ScanOutcome outcome = ScanLine(plan, access, watcher);

    EXPECT_EQ(outcome.end, ScanEnd::kLineNotOpened);
    EXPECT_EQ(outcome.stoppedBaud, 19200);
    EXPECT_EQ(outcome.done, 6);
    EXPECT_EQ(outcome.answers.size(), 3u);
    EXPECT_EQ(access.closes, 1); // the first rate's line; the refused one was never open
    EXPECT_EQ(watcher.progress.size(), 6u);
}

TEST_F(LineScanTest, AProbeThatCannotBeSentEndsTheScanWithTheLineClosed) {
    watcher.onProbe = [&](const ScanProgress &p) {
        if (p.done == 2)
            peer.reset(); // the far end goes away: the next request cannot be written
    };
    const ScanOutcome outcome = ScanLine(plan, access, watcher);

    EXPECT_EQ(outcome.end, ScanEnd::kProbeNotSent);
    EXPECT_EQ(outcome.stoppedBaud, 9600);
    EXPECT_EQ(outcome.done, 3);
    EXPECT_EQ(outcome.answers.size(), 1u);
    EXPECT_EQ(access.opened.size(), 1u);
    EXPECT_EQ(access.closes, 1);
}

// The first-byte time-out the operator chose against the slowest rate of the plan.
struct TimeoutCase {
    std::vector<int> bauds;
    int firstByteMs;
    int refusedBaud; // 0: accepted
    int leastMs;
};

class ScanTimeoutRule : public ::testing::TestWithParam<TimeoutCase> {};

TEST_P(ScanTimeoutRule, RefusesOnlyWhatCannotCatchAReply) {
    const TimeoutCase &c = GetParam();
    const ScanPlan plan{c.bauds, {1}, c.firstByteMs};
    const std::optional<ScanTimeoutTooShort> low = CheckScanTimeout(plan);
    if (c.refusedBaud == 0) {
        EXPECT_FALSE(low.has_value());
        return;
    }
    ASSERT_TRUE(low.has_value());
    EXPECT_EQ(low->baud, c.refusedBaud);
    EXPECT_EQ(low->leastMs, c.leastMs);
}

INSTANTIATE_TEST_SUITE_P(
    Rates, ScanTimeoutRule,
    ::testing::Values(TimeoutCase{{9600}, 0, 0, 0},  // the default adapts to each rate
                      TimeoutCase{{9600}, 14, 0, 0}, // the least that can catch a reply
                      TimeoutCase{{9600}, 13, 9600, 14},
                      TimeoutCase{{38400, 2400, 9600}, 52, 2400, 53}, // the slowest rate decides
                      TimeoutCase{{38400, 2400, 9600}, 53, 0, 0}, TimeoutCase{{}, 1, 0, 0}));

// A plan typed by the operator: what each list keeps or refuses, and which refusal comes first.
struct PlanTextCase {
    const char *name;
    std::optional<std::string> rates;
    std::optional<std::string> addresses;
    int firstByteMs;
    bool anyAddress;
    std::optional<ScanPlanFault> fault; // nothing: accepted
    std::vector<int> bauds;             // when accepted
    std::vector<std::uint8_t> slaves;   // when accepted; empty: every drive's address
};

class ScanPlanText : public ::testing::TestWithParam<PlanTextCase> {};

TEST_P(ScanPlanText, KeepsWhatWasTypedOrNamesTheFirstRefusedPart) {
    const PlanTextCase &c = GetParam();
    ScanPlanRefusal refusal;
    const std::optional<ScanPlan> plan =
        ParseScanPlan(c.rates, c.addresses, c.firstByteMs, AddressRule{false, c.anyAddress}, refusal);
    if (c.fault) {
        ASSERT_FALSE(plan.has_value());
        EXPECT_EQ(refusal.fault, *c.fault);
        if (*c.fault == ScanPlanFault::kTimeout)
            EXPECT_GT(refusal.tooShort.leastMs, c.firstByteMs);
        else
            EXPECT_FALSE(refusal.error.empty());
        return;
    }
    ASSERT_TRUE(plan.has_value()) << refusal.error;
    EXPECT_EQ(plan->bauds, c.bauds);
    if (c.slaves.empty())
        EXPECT_EQ(plan->slaves, DefaultScanPlan().slaves);
    else
        EXPECT_EQ(plan->slaves, c.slaves);
    EXPECT_EQ(plan->firstByteMs, c.firstByteMs > 0 ? c.firstByteMs : 0);
}

const std::vector<int> kDefaultRates{2400, 4800, 9600, 19200, 38400};
using F = ScanPlanFault;

INSTANTIATE_TEST_SUITE_P(
    Lists, ScanPlanText,
    ::testing::Values(
        PlanTextCase{"NothingTyped", {}, {}, 0, false, {}, kDefaultRates, {}},
        PlanTextCase{"RatesInTheOrderGiven", " 19200, 9600", {}, 0, false, {}, {19200, 9600}, {}},
        PlanTextCase{"RateEdges", "50,4000000", "1-3,7", 0, false, {}, {50, 4000000}, {1, 2, 3, 7}},
        PlanTextCase{"RateTooLow", "49", {}, 0, false, F::kRates, {}, {}},
        PlanTextCase{"RateTooHigh", "4000001", {}, 0, false, F::kRates, {}, {}},
        PlanTextCase{"RateTwice", "9600,9600", {}, 0, false, F::kRates, {}, {}},
        PlanTextCase{"RateRange", "9600-19200", {}, 0, false, F::kRates, {}, {}},
        PlanTextCase{"RatesEmpty", "", {}, 0, false, F::kRates, {}, {}},
        PlanTextCase{"AddressesEmpty", {}, "", 0, false, F::kAddresses, {}, {}},
        PlanTextCase{"Broadcast", {}, "0", 0, false, F::kAddresses, {}, {}},
        PlanTextCase{"ReservedAddress", {}, "248", 0, false, F::kAddresses, {}, {}},
        PlanTextCase{"ReservedAddressAllowed", "9600", "247-248", 0, true, {}, {9600}, {247, 248}},
        PlanTextCase{"TimeoutAtTheSlowestRate", "38400,2400", {}, 52, false, F::kTimeout, {}, {}},
        PlanTextCase{"TimeoutThatCatches", "38400,2400", "5", 53, false, {}, {38400, 2400}, {5}},
        PlanTextCase{"RatesBeforeAddresses", "x", "x", 0, false, F::kRates, {}, {}},
        PlanTextCase{"TimeoutBeforeAddresses", "9600", "x", 1, false, F::kTimeout, {}, {}}),
    [](const ::testing::TestParamInfo<PlanTextCase> &p) { return std::string(p.param.name); });

TEST(ScanFirstByte, TheDefaultFollowsTheRateAndAChosenTimeOutHoldsForAll) {
    EXPECT_EQ(ScanFirstByteMs(ScanPlan{{9600}, {1}, 0}, 9600), 34);
    EXPECT_EQ(ScanFirstByteMs(ScanPlan{{9600}, {1}, 0}, 2400), 73);
    EXPECT_EQ(ScanFirstByteMs(ScanPlan{{9600}, {1}, 200}, 2400), 200);
    const ScanPlan all = DefaultScanPlan();
    EXPECT_EQ(all.bauds, (std::vector<int>{2400, 4800, 9600, 19200, 38400}));
    ASSERT_EQ(all.slaves.size(), 247u);
    EXPECT_EQ(all.slaves.front(), 1);
    EXPECT_EQ(all.slaves.back(), 247);
    EXPECT_EQ(all.firstByteMs, 0);
}

} // namespace
} // namespace vexlor::test

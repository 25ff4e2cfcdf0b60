// A readdress on a scripted line: the drive gets the new address and stores it only when it answers at
// its own address and nothing answers at the new one; otherwise nothing is written.
#include "commission/readdress.h"

#include "serial/port_table.h"
#include "tests/support/drive_peer.h"

#include <gtest/gtest.h>

#include <vector>

namespace vexlor::test {
namespace {

// Skips the pauses the check and write ask for, so a case runs without waiting.
class NoPauses : public Sleeper {
  public:
    void SleepMs(int) override {}
};

class SilentReporter : public Reporter {
  public:
    void ShowStatusLine(const std::string &) override {}
    void ShowMessage(const std::string &) override {}
};

struct ReaddressCase {
    // Each case targets address 1, so {1} is the drive alone, {1, 5} has the new address occupied,
    // and {2} leaves nobody at address 1.
    std::vector<std::uint8_t> drives; // on the line
    std::uint8_t newAddress;
    ReaddressCheck check;
};

class ReaddressOnALine : public ::testing::TestWithParam<ReaddressCase> {};

TEST_P(ReaddressOnALine, WritesOnlyWhenTheNewAddressIsFree) {
    const ReaddressCase &c = GetParam();
    DrivePeer peer;
    for (const std::uint8_t a : c.drives)
        peer.AddDrive(a);
    int writes = 0;
    // The fault hook serves as a counter: each request other than function 0x03 (read holding
    // registers) adds one, and the default PeerFault is returned for all of them.
    peer.SetFault([&](const PeerRequest &r) {
        writes += r.function != 0x03;
        return PeerFault{};
    });
    ResetPortTable();
    ModbusLine line;
    line.slot = OpenPortPath(peer.devicePath(), 9600, nullptr);
    // A negative slot means the port did not open, and the run must not start on it.
    ASSERT_GE(line.slot, 0);
    SilentReporter reporter;
    NoPauses sleeper;

    const ReaddressRun run = CheckAndWriteNewAddress({line, 1}, c.newAddress, reporter, sleeper);
    ClosePort(line.slot);

    EXPECT_EQ(run.check, c.check);
    EXPECT_EQ(run.written, c.check == ReaddressCheck::kReady);
    // A stored address shows in three places: register 3000 of drive 1 holds it, its flash was
    // stored once, and exactly two requests were not reads.
    if (run.written) {
        EXPECT_EQ(run.result.outcome, ReaddressOutcome::kStored);
        EXPECT_EQ(peer.Register(1, 3000), c.newAddress);
        EXPECT_EQ(peer.FlashStores(1), 1);
        EXPECT_EQ(writes, 2);
    } else {
        EXPECT_EQ(writes, 0);
    }
    // With {1, 5} the look at the new address must report the drive there and the address it
    // gives, 5.
    if (c.check == ReaddressCheck::kTaken) {
        EXPECT_EQ(run.atNew.state, AddressState::kDrive);
        EXPECT_EQ(run.atNew.deviceAddress, c.newAddress);
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, ReaddressOnALine,
                         ::testing::Values(ReaddressCase{{1}, 5, ReaddressCheck::kReady},
                                           ReaddressCase{{1, 5}, 5, ReaddressCheck::kTaken},
                                           ReaddressCase{{2}, 5, ReaddressCheck::kNoDrive}));

} // namespace
} // namespace vexlor::test

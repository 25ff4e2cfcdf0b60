// The wait for a readdressed drive after its restart: it ends when the drive answers at the new address
// with that address in its register, when the limit passes, or when the caller stops it.
#include "commission/readdress.h"

#include <gtest/gtest.h>

#include <vector>

namespace vexlor {
namespace {

// Counts the pauses instead of taking them.
class CountingSleeper : public Sleeper {
  public:
    void SleepMs(int ms) override { pauses.push_back(ms); }
    std::vector<int> pauses;
};

constexpr AddressLook kNothing{AddressState::kFree, 0, 0};
constexpr AddressLook kGone{AddressState::kNotSent, 0, 0};
constexpr AddressLook kOldDrive{AddressState::kDrive, 1, 0}; // answers, but with another address stored
constexpr AddressLook kFound{AddressState::kDrive, 5, 0};

TEST(ReaddressWait, EndsAtTheFirstLookThatFindsTheDriveWithItsNewAddress) {
    const std::vector<AddressLook> looks{kNothing, kGone, kOldDrive, kFound, kNothing};
    std::size_t next = 0;
    CountingSleeper sleeper;
    AddressLook last;
    const WaitEnd end = WaitForDriveAt(
        5, [&] { return looks[next++]; }, [] { return false; }, 60000, 500, sleeper, &last);
    EXPECT_EQ(end, WaitEnd::kFound);
    EXPECT_EQ(next, 4u);
    EXPECT_EQ(sleeper.pauses, (std::vector<int>{500, 500, 500}));
    EXPECT_TRUE(FoundAt(last, 5));
}

TEST(ReaddressWait, TimesOutWithTheLastLookAndStopsWhenAsked) {
    CountingSleeper sleeper;
    AddressLook last;
    EXPECT_EQ(WaitForDriveAt(
                  5, [] { return kOldDrive; }, [] { return false; }, 0, 500, sleeper, &last),
              WaitEnd::kTimedOut);
    EXPECT_EQ(last.deviceAddress, 1);
    EXPECT_TRUE(sleeper.pauses.empty());

    int looks = 0;
    EXPECT_EQ(WaitForDriveAt(
                  5, [&] { ++looks; return kNothing; }, [&] { return looks == 2; }, 60000, 500, sleeper),
              WaitEnd::kStopped);
    EXPECT_EQ(looks, 2);
}

} // namespace
} // namespace vexlor

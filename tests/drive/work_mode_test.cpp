// The work-mode word and its seven controls.
#include "drive/work_mode.h"

#include <gtest/gtest.h>

namespace vexlor {
namespace {

// Seven bools in a row are easy to swap: the order is that of the columns in the table below. Hold
// is the inverted one, as word 0x0000 means held and bit 0x0010 means not held.
WorkModeControls Controls(bool up, bool dw, bool zero, bool reverse, bool hold, bool errDw, bool errUp) {
    WorkModeControls c;
    c.upLowLevel = up;
    c.dwLowLevel = dw;
    c.zeroLowLevel = zero;
    c.reverseDirection = reverse;
    c.holdWhenStopped = hold;
    c.errorOnDwSwitch = errDw;
    c.errorOnUpSwitch = errUp;
    return c;
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct WorkModeCase {
    const char *name;
    std::uint16_t word;
    WorkModeControls controls;
};

class WorkModeWords : public ::testing::TestWithParam<WorkModeCase> {};

TEST_P(WorkModeWords, ShowsTheControls) {
    EXPECT_EQ(WorkModeFromWord(GetParam().word), GetParam().controls);
}

// Together with the test above, this checks each pair in both directions, so a mistake shared by
// reading and writing can't cancel itself out.
TEST_P(WorkModeWords, ControlsWriteTheWordBack) {
    EXPECT_EQ(WorkModeWord(GetParam().controls), GetParam().word);
}

// Columns: up low, dw low, zero low, reverse, hold, error on DW, error on UP.
INSTANTIATE_TEST_SUITE_P(
    Vectors, WorkModeWords,
    ::testing::Values(
        WorkModeCase{"Defaults", 0x0000, Controls(false, false, false, false, true, false, false)},
        WorkModeCase{"NotHeld", 0x0010, Controls(false, false, false, false, false, false, false)},
        WorkModeCase{"ReverseErrorOnUp", 0x0290, Controls(false, false, false, true, false, false, true)},
        WorkModeCase{"ReverseNotHeld", 0x0090, Controls(false, false, false, true, false, false, false)},
        WorkModeCase{"UpLow", 0x0001, Controls(true, false, false, false, true, false, false)},
        WorkModeCase{"DwLow", 0x0002, Controls(false, true, false, false, true, false, false)},
        WorkModeCase{"ZeroLow", 0x0040, Controls(false, false, true, false, true, false, false)},
        WorkModeCase{"ErrorOnDw", 0x0100, Controls(false, false, false, false, true, true, false)},
        WorkModeCase{"AllSet", 0x03D3, Controls(true, true, true, true, false, true, true)}),
    [](const auto &p) { return std::string(p.param.name); });

// The seven controls use the bits in 0x03D3, and 0xFC2C is its complement, all the unused bits at
// once. Setting them on top of 0x0290 must change nothing.
TEST(WorkMode, UnusedBitsAreIgnoredAndWrittenAsZero) {
    for (const unsigned unused : {0x0004u, 0x0008u, 0x0020u, 0x0400u, 0x8000u, 0xFC2Cu}) {
        EXPECT_EQ(WorkModeWord(WorkModeFromWord(static_cast<std::uint16_t>(0x0290u | unused))), 0x0290)
            << unused;
    }
    EXPECT_EQ(WorkModeWord(WorkModeFromWord(0xFFFF)), 0x03D3);
}

// Seven controls give 2^7 = 128 combinations. Each bit of the counter drives one control, and a
// nonzero mask result converts to true. Coming back equal also means that no two combinations
// share a word.
TEST(WorkMode, EveryControlCombinationRoundTrips) {
    for (unsigned bits = 0; bits < 128; ++bits) {
        const WorkModeControls c =
            Controls(bits & 1, bits & 2, bits & 4, bits & 8, bits & 16, bits & 32, bits & 64);
        EXPECT_EQ(WorkModeFromWord(WorkModeWord(c)), c) << bits;
    }
}

} // namespace
} // namespace vexlor

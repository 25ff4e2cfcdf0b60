#include "commission/strict_number.h"

#include <gtest/gtest.h>

namespace vexlor {
namespace {

TEST(StrictInteger, AcceptsOnlyAWholeNumberInRange) {
    EXPECT_EQ(StrictInteger("3000", 0, 65535), 3000);
    EXPECT_EQ(StrictInteger(" +12 ", 0, 65535), 12);
    EXPECT_EQ(StrictInteger("-1", -32768, 65535), -1);
    for (const char *bad : {"", " ", "abc", "12x", "1.5", "65536", "-1", "0x10", "++1"})
        EXPECT_FALSE(StrictInteger(bad, 0, 65535)) << bad;
    // One sign at most: "+-5" is no number, whatever the range (a fuzz finding: it read as -5).
    for (const char *bad : {"+-5", "+-0", " +-1 ", "-+1", "--1"})
        EXPECT_FALSE(StrictInteger(bad, -32768, 65535)) << bad;
}

TEST(StrictDecimal, AcceptsPlainDecimalsOnly) {
    EXPECT_EQ(StrictDecimal("300"), 300.0);
    EXPECT_EQ(StrictDecimal("-1.5e2"), -150.0);
    for (const char *bad : {"", "inf", "nan", "0x1p3", "1e999", "3.5rpm", "1..2", "+-1.5", "-+1"})
        EXPECT_FALSE(StrictDecimal(bad)) << bad;
}

} // namespace
} // namespace vexlor

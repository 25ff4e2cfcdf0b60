// Slave address and baud rate lists of the command line.
#include "commission/slave_address.h"
#include "commission/strict_number.h"

#include <gtest/gtest.h>

namespace vexlor {
namespace {

struct ListCase {
    const char *text;
    // The order counts, since the result is compared element by element.
    std::vector<int> addresses; // empty: refused
};

class SlaveListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(SlaveListTest, ParsesOrRefuses) {
    const ListCase &c = GetParam();
    std::string error;
    const auto list = ParseSlaveAddresses(c.text, AddressRule{}, error);
    // A refusal must also leave a text in error, so the user learns why nothing was accepted.
    if (c.addresses.empty()) {
        EXPECT_FALSE(list) << c.text;
        EXPECT_FALSE(error.empty()) << c.text;
        return;
    }
    ASSERT_TRUE(list) << c.text << ": " << error;
    // Ranges are expanded in place and nothing is sorted: " 7 , 2-3 " gives 7, 2, 3.
    EXPECT_EQ(std::vector<int>(list->begin(), list->end()), c.addresses) << c.text;
}

// Refused are open or reversed ranges, empty items, an address named twice ("1-3,2" has 2 in the
// range already), 256, and hexadecimal. "4-4" is a valid range of one.
INSTANTIATE_TEST_SUITE_P(Lists, SlaveListTest,
                         ::testing::Values(ListCase{"1,2,5", {1, 2, 5}},
                                           ListCase{"1-8", {1, 2, 3, 4, 5, 6, 7, 8}},
                                           ListCase{"1-3,7", {1, 2, 3, 7}}, ListCase{" 7 , 2-3 ", {7, 2, 3}},
                                           ListCase{"4-4", {4}}, ListCase{"1,247", {1, 247}},
                                           ListCase{"1-", {}}, ListCase{"-3", {}}, ListCase{"5-3", {}},
                                           ListCase{"1,,2", {}}, ListCase{"1,", {}}, ListCase{"1-3,2", {}},
                                           ListCase{"256", {}}, ListCase{"a-b", {}}, ListCase{"1-2-3", {}},
                                           ListCase{"0x10,1", {}}));

// This only tells whether a text is to be read as a list, not whether the list is valid. A dash
// counts once something other than blanks stands before it, so "-1" stays a single number.
TEST(SlaveListText, OnlyCommasAndInnerDashesMakeAList) {
    EXPECT_FALSE(IsSlaveListText("1"));
    EXPECT_FALSE(IsSlaveListText("-1")); // one address by the integer rule, as always
    EXPECT_FALSE(IsSlaveListText("12abc"));
    EXPECT_TRUE(IsSlaveListText("1,2"));
    EXPECT_TRUE(IsSlaveListText("1-3"));
    EXPECT_TRUE(IsSlaveListText(" 1-3"));
}

TEST(NumberList, BaudRatesTakeNoRanges) {
    std::string error;
    const auto bauds = ParseNumberList("9600,19200", 50, 4000000, false, error);
    ASSERT_TRUE(bauds) << error;
    EXPECT_EQ(*bauds, (std::vector<std::int64_t>{9600, 19200}));
    // The same dash that makes an address range is refused here, because the fourth argument
    // switches ranges off.
    EXPECT_FALSE(ParseNumberList("9600-19200", 50, 4000000, false, error));
    EXPECT_FALSE(ParseNumberList("9600,9600", 50, 4000000, false, error));
    // Checked before the next call, which gets the same error string.
    EXPECT_NE(error.find("twice"), std::string::npos) << error;
    EXPECT_FALSE(ParseNumberList("10", 50, 4000000, false, error));
}

} // namespace
} // namespace vexlor

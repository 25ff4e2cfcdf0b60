#include "common/text_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace vexlor {
namespace {

struct IntCase {
    const char *text;
    std::int32_t value;
};

class ParseIntTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(ParseIntTest, ReadsLeadingNumber) {
    EXPECT_EQ(ParseInt(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ParseIntTest,
    ::testing::Values(IntCase{"", 0}, IntCase{"abc", 0}, IntCase{"  12", 12}, IntCase{"\t\n+7x", 7},
                      IntCase{"-300", -300}, IntCase{"7abc", 7}, IntCase{"- 5", 0}, IntCase{"+", 0},
                      IntCase{"12.9", 12}, IntCase{"0x10", 0}, IntCase{"2147483647", 2147483647},
                      IntCase{"2147483648", std::numeric_limits<std::int32_t>::max()},
                      IntCase{"-2147483648", std::numeric_limits<std::int32_t>::min()},
                      IntCase{"-99999999999999999999", std::numeric_limits<std::int32_t>::min()},
                      IntCase{"00000000000000000000042", 42}));

TEST(ParseLowBits, CutsToDestinationWidth) {
    EXPECT_EQ(ParseLow8("300"), 44);
    EXPECT_EQ(ParseLow8("257"), 1);
    EXPECT_EQ(ParseLow16("-1"), 0xFFFF);
    EXPECT_EQ(ParseLow16("65537"), 1);
    EXPECT_EQ(ParseLow16("103936"), 38400);
}

struct DecimalCase {
    const char *text;
    double value;
};

class ParseDecimalTest : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(ParseDecimalTest, ReadsLeadingNumber) {
    EXPECT_DOUBLE_EQ(ParseDecimal(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ParseDecimalTest,
    ::testing::Values(DecimalCase{"", 0.0}, DecimalCase{"x1", 0.0}, DecimalCase{" 300", 300.0},
                      DecimalCase{"12.34", 12.34}, DecimalCase{"-1.5", -1.5}, DecimalCase{".5", 0.5},
                      DecimalCase{"5.", 5.0}, DecimalCase{".", 0.0}, DecimalCase{"1e3", 1000.0},
                      DecimalCase{"1E-2", 0.01}, DecimalCase{"2e", 2.0}, DecimalCase{"2e+", 2.0},
                      DecimalCase{"3.5rpm", 3.5}, DecimalCase{"+0.25", 0.25}, DecimalCase{"inf", 0.0},
                      DecimalCase{"nan", 0.0}, DecimalCase{"0x1p3", 0.0}, DecimalCase{"1e-400", 0.0}));

TEST(ParseDecimal, UnderflowWithoutExponentGivesZero) {
    EXPECT_EQ(ParseDecimal("0." + std::string(400, '0') + "1"), 0.0);
}

TEST(ParseDecimal, OverflowGivesInfinityWithSign) {
    EXPECT_EQ(ParseDecimal("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ParseDecimal("-1e400"), -std::numeric_limits<double>::infinity());
}

TEST(ParseFloat, RoundsToSinglePrecision) {
    EXPECT_EQ(ParseFloat("12.34"), 12.34f);
    EXPECT_EQ(ParseFloat("0.1"), 0.1f);
}

} // namespace
} // namespace vexlor

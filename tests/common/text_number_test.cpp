/*
 * Exercises two families of text-to-number readers. The lenient ones take the number a text begins
 * with, give 0 when there is none, and settle overflow by clamping, by cutting to low bits or by
 * infinity. The strict ones take the whole text or return nullopt, so a caller can tell a real 0
 * from a bad input. Tables of cases drive both families, and single tests cover widths, extreme
 * magnitudes and the argument types callers pass.
 */
#include "common/text_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace vexlor {
namespace {

struct IntCase {
    const char *text;
    std::int32_t value;
};

// Runs once per table row; a failure names the row by its index under the Rules prefix.
class ParseIntTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(ParseIntTest, ReadsLeadingNumber) {
    EXPECT_EQ(ParseInt(GetParam().text), GetParam().value);
}

// Leading white space of every kind is skipped, then one sign, then digits up to the first other
// character. So "12.9" is cut to 12, "0x10" stops at the x with 0, and "- 5" has no digit after
// its sign. Values outside 32 bits clamp to the nearest limit instead of wrapping, and leading
// zeros do not count as overflow however many there are.
INSTANTIATE_TEST_SUITE_P(
    Rules, ParseIntTest,
    ::testing::Values(IntCase{"", 0}, IntCase{"abc", 0}, IntCase{"  12", 12}, IntCase{"\t\n+7x", 7},
                      IntCase{"\r\v\f 9", 9}, IntCase{"-300", -300}, IntCase{"7abc", 7}, IntCase{"- 5", 0},
                      IntCase{"+", 0}, IntCase{"12.9", 12}, IntCase{"0x10", 0},
                      IntCase{"2147483647", 2147483647},
                      IntCase{"2147483648", std::numeric_limits<std::int32_t>::max()},
                      IntCase{"-2147483648", std::numeric_limits<std::int32_t>::min()},
                      IntCase{"-99999999999999999999", std::numeric_limits<std::int32_t>::min()},
                      IntCase{"00000000000000000000042", 42}));

// Here a value too large for the destination wraps instead of clamping: 300 is 256 + 44, so 8 bits
// keep 44, and 103936 is 65536 + 38400, so 16 bits keep 38400. A negative number gives its two's
// complement bits, -1 becoming 0xFFFF.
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

// An exponent counts only when digits follow it, so "2e" and "2e+" are both 2. A point needs a
// digit on at least one side: ".5" and "5." are numbers, "." is 0. The words inf and nan and
// hexadecimal floats are not read as such; "0x1p3" gives its leading 0.
INSTANTIATE_TEST_SUITE_P(
    Rules, ParseDecimalTest,
    ::testing::Values(DecimalCase{"", 0.0}, DecimalCase{"x1", 0.0}, DecimalCase{" 300", 300.0},
                      DecimalCase{"\r\n2.5", 2.5}, DecimalCase{"12.34", 12.34}, DecimalCase{"-1.5", -1.5},
                      DecimalCase{".5", 0.5}, DecimalCase{"5.", 5.0}, DecimalCase{".", 0.0},
                      DecimalCase{"1e3", 1000.0}, DecimalCase{"1E-2", 0.01}, DecimalCase{"2e", 2.0},
                      DecimalCase{"2e+", 2.0}, DecimalCase{"3.5rpm", 3.5}, DecimalCase{"+0.25", 0.25},
                      DecimalCase{"inf", 0.0}, DecimalCase{"nan", 0.0}, DecimalCase{"0x1p3", 0.0},
                      DecimalCase{"1e-400", 0.0}));

// The value is 1e-401, far below the smallest double, written without an exponent. It must end as
// 0 and not be mistaken for an overflow.
TEST(ParseDecimal, UnderflowWithoutExponentGivesZero) {
    EXPECT_EQ(ParseDecimal("0." + std::string(400, '0') + "1"), 0.0);
}

// Unlike ParseInt, which clamps, too large a decimal becomes infinity, so callers that need a
// finite value have to check for it.
TEST(ParseDecimal, OverflowGivesInfinityWithSign) {
    EXPECT_EQ(ParseDecimal("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ParseDecimal("-1e400"), -std::numeric_limits<double>::infinity());
}

// Compared exactly, with no tolerance: the result must be the very float the compiler makes of the
// same literal.
TEST(ParseFloat, RoundsToSinglePrecision) {
    EXPECT_EQ(ParseFloat("12.34"), 12.34f);
    EXPECT_EQ(ParseFloat("0.1"), 0.1f);
}

// One text through the three strict readers: whole numbers in [-32768, 65535] (a register as the shell
// writes it), decimals, and single-precision floats. Only spaces and tabs may stand around the number.
struct StrictCase {
    const char *text;
    // nullopt in any of the three columns means that reader must refuse the text.
    std::optional<std::int64_t> whole;
    std::optional<double> decimal;
    std::optional<float> single;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show a failing case. Printing
// the text as a std::string quotes it and escapes control characters, so "5\r" stays legible in
// the output.
void PrintTo(const StrictCase &c, std::ostream *os) {
    *os << ::testing::PrintToString(std::string(c.text));
}

class StrictNumberTest : public ::testing::TestWithParam<StrictCase> {};

TEST_P(StrictNumberTest, TakesTheWholeTextOrNothing) {
    const StrictCase &c = GetParam();
    EXPECT_EQ(StrictInteger(c.text, -32768, 65535), c.whole);
    EXPECT_EQ(StrictDecimal(c.text), c.decimal);
    EXPECT_EQ(StrictFloat(c.text), c.single);
}

// One short name that converts to each of the three optional types in the table.
constexpr std::nullopt_t kNo = std::nullopt;

// The three columns differ only where the kind or range of number matters. 1e39 fits a double but
// exceeds the largest float, about 3.4e38, so StrictFloat alone must refuse it besides the integer
// reader; 1e999 exceeds the double too.
INSTANTIATE_TEST_SUITE_P(
    Rules, StrictNumberTest,
    ::testing::Values(
        StrictCase{"3000", 3000, 3000.0, 3000.0f}, StrictCase{"-1", -1, -1.0, -1.0f},
        StrictCase{"+12", 12, 12.0, 12.0f}, StrictCase{"65535", 65535, 65535.0, 65535.0f},
        StrictCase{"-32768", -32768, -32768.0, -32768.0f},
        // Spaces and tabs around the number are taken; line ends, vertical tab and form feed are not.
        StrictCase{" 5 ", 5, 5.0, 5.0f}, StrictCase{"5\t", 5, 5.0, 5.0f}, StrictCase{"\t 5", 5, 5.0, 5.0f},
        StrictCase{" +12 ", 12, 12.0, 12.0f}, StrictCase{"\t-1.5e2 ", kNo, -150.0, -150.0f},
        StrictCase{"5\r", kNo, kNo, kNo}, StrictCase{"\n5", kNo, kNo, kNo},
        StrictCase{"5\r\n", kNo, kNo, kNo}, StrictCase{" 5\n ", kNo, kNo, kNo},
        StrictCase{"\v5", kNo, kNo, kNo}, StrictCase{"5\f", kNo, kNo, kNo},
        StrictCase{"2.5\r", kNo, kNo, kNo}, StrictCase{"5 5", kNo, kNo, kNo},
        // Nothing, or not a number at all.
        StrictCase{"", kNo, kNo, kNo}, StrictCase{" ", kNo, kNo, kNo}, StrictCase{"\t", kNo, kNo, kNo},
        StrictCase{"+", kNo, kNo, kNo}, StrictCase{"abc", kNo, kNo, kNo}, StrictCase{"12x", kNo, kNo, kNo},
        StrictCase{"3.5rpm", kNo, kNo, kNo}, StrictCase{"1..2", kNo, kNo, kNo},
        StrictCase{"1,5", kNo, kNo, kNo}, StrictCase{"0x10", kNo, kNo, kNo}, StrictCase{"inf", kNo, kNo, kNo},
        StrictCase{"nan", kNo, kNo, kNo}, StrictCase{"0x1p3", kNo, kNo, kNo},
        // One sign at most: "+-5" is no number (a fuzz finding: it once read as -5).
        StrictCase{"++1", kNo, kNo, kNo}, StrictCase{"+-5", kNo, kNo, kNo}, StrictCase{"+-0", kNo, kNo, kNo},
        StrictCase{" +-1 ", kNo, kNo, kNo}, StrictCase{"-+1", kNo, kNo, kNo},
        StrictCase{"--1", kNo, kNo, kNo}, StrictCase{"+-1.5", kNo, kNo, kNo},
        // A decimal is no whole number; a whole number beyond the range is still a decimal.
        StrictCase{"1.5", kNo, 1.5, 1.5f}, StrictCase{"5.0", kNo, 5.0, 5.0f},
        StrictCase{"65536", kNo, 65536.0, 65536.0f}, StrictCase{"-32769", kNo, -32769.0, -32769.0f},
        // Finite as a double but not in single precision; not finite at all.
        StrictCase{"1e39", kNo, 1e39, kNo}, StrictCase{"1e999", kNo, kNo, kNo}));

// With the full 64-bit range as limits, the largest value is accepted and the next one up is
// refused, neither clamped nor wrapped.
TEST(StrictInteger, TakesTheCallersRangeAndTextForms) {
    EXPECT_EQ(StrictInteger("-1", 0, 65535), std::nullopt);
    EXPECT_EQ(StrictInteger("0", 0, 65535), 0);
    EXPECT_EQ(StrictInteger("9223372036854775807", std::numeric_limits<std::int64_t>::min(),
                            std::numeric_limits<std::int64_t>::max()),
              std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(StrictInteger("9223372036854775808", std::numeric_limits<std::int64_t>::min(),
                            std::numeric_limits<std::int64_t>::max()),
              std::nullopt);
    // A std::string and a text with its own end, as callers hand them in.
    EXPECT_EQ(StrictInteger(std::string(" 247 "), 1, 247), 247);
    // The view ends after "12" while ",13" follows it in memory, so the reader must stop at the
    // view's length and not look for a terminating zero.
    EXPECT_EQ(StrictInteger(std::string_view("12,13").substr(0, 2), 1, 247), 12);
}

} // namespace
} // namespace vexlor

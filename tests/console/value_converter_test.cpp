/*
 * Checks the conversion between a float and the text of its four bytes, high byte first.
 * HexToFloat splits the text at spaces, reads each token as HexStrToInt does and packs the low
 * bytes into a 32-bit pattern, which is shown with two decimals. Bad tokens do not stop it: they
 * still supply a byte and are listed in the result. FloatToHex goes the other way, and the last
 * test joins both.
 */
#include "console/value_converter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexlor {
namespace {

struct TokenCase {
    const char *token;
    std::int32_t value;
};

class HexStrToIntTest : public ::testing::TestWithParam<TokenCase> {};

TEST_P(HexStrToIntTest, ReadsSignedHex) {
    EXPECT_EQ(HexStrToInt(GetParam().token), GetParam().value);
}

// An empty token or a lone sign gives -1, a wrong character -2. The value alone is not proof of an
// error, since "ffffffff" is also -1. Of more than eight digits the low 32 bits remain.
INSTANTIATE_TEST_SUITE_P(Tokens, HexStrToIntTest,
                         ::testing::Values(TokenCase{"", -1}, TokenCase{"+", -1}, TokenCase{"-", -1},
                                           TokenCase{"3f", 0x3f}, TokenCase{"3F", 0x3f},
                                           TokenCase{"+3f", 0x3f}, TokenCase{"-3f", -0x3f},
                                           TokenCase{"0x3f", -2}, TokenCase{"3g", -2}, TokenCase{"+-1", -2},
                                           TokenCase{"ffffffff", -1}, TokenCase{"123456789", 0x23456789},
                                           TokenCase{"3f800000", 0x3f800000}));

struct HexCase {
    const char *hex;
    const char *text;
    std::size_t badTokens;
};

class HexToFloatTest : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexToFloatTest, GivesTwoDecimals) {
    const HexToFloatResult r = HexToFloat(GetParam().hex);
    EXPECT_EQ(r.floatText, GetParam().text);
    EXPECT_EQ(r.badTokens.size(), GetParam().badTokens);
}

// "3f 80" fills only the low bytes and "3f800000" is one token whose low byte is 00, so both show
// 0.00. In "3f 8x 00 00" the bad token counts as fe, and 3ffe0000 is 1.984375. A fifth token is
// ignored.
INSTANTIATE_TEST_SUITE_P(
    Texts, HexToFloatTest,
    ::testing::Values(HexCase{"3f 80 00 00", "1.00", 0}, HexCase{"41 20 00 00", "10.00", 0},
                      HexCase{"43 96 00 00", "300.00", 0}, HexCase{"bf c0 00 00", "-1.50", 0},
                      HexCase{"40 48 f5 c3", "3.14", 0}, HexCase{"3F 80 00 00", "1.00", 0},
                      HexCase{"+3f 80 00 00", "1.00", 0}, HexCase{"3f   80 00 00", "1.00", 0},
                      HexCase{"3f 80 00 00 ", "1.00", 0}, HexCase{"3f 80 00 00 12", "1.00", 0},
                      HexCase{"3f 80", "0.00", 0}, HexCase{"3f800000", "0.00", 0}, HexCase{"", "0.00", 1},
                      HexCase{"3f 8x 00 00", "1.98", 1}));

// -0x3f is ffffffc1 in 32 bits, and its low byte c1 becomes the top byte.
TEST(HexToFloat, NegativeTokenGivesLowByteOfTwosComplement) {
    EXPECT_EQ(HexToFloat("-3f 00 00 00").pattern, 0xc1000000u);
}

TEST(HexToFloat, BadTokensCountAsFfOrFe) {
    EXPECT_EQ(HexToFloat("").pattern, 0x000000ffu);
    EXPECT_EQ(HexToFloat(" 3f").pattern, 0x0000ff3fu);
    EXPECT_EQ(HexToFloat("zz 00 00 00").pattern, 0xfe000000u);
    EXPECT_EQ(HexToFloat("zz 00 00 00").badTokens, std::vector<std::string>{"zz"});
}

struct FloatCase {
    const char *text;
    const char *hex;
};

class FloatToHexTest : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FloatToHexTest, GivesFourBytes) {
    EXPECT_EQ(FloatToHex(GetParam().text), GetParam().hex);
}

INSTANTIATE_TEST_SUITE_P(Texts, FloatToHexTest,
                         ::testing::Values(FloatCase{"1", "3f 80 00 00"}, FloatCase{"3.14", "40 48 f5 c3"},
                                           FloatCase{"-1.5", "bf c0 00 00"}, FloatCase{"300", "43 96 00 00"},
                                           FloatCase{"", "00 00 00 00"}, FloatCase{"abc", "00 00 00 00"}));

// 3.14 has no exact float, but its nearest one rounds back to the same two decimals.
TEST(ValueConverter, RoundTrip) {
    EXPECT_EQ(HexToFloat(FloatToHex("3.14")).floatText, "3.14");
}

} // namespace
} // namespace vexlor

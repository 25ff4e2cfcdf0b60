// The register value converter through its buttons: box 1010 to box 1011 and back, and the note on
// tokens that are no hexadecimal numbers.
#include "tests/console_gui/console_fixture.h"
#include "ui/test_input.h"

namespace vexlor::app::test {
namespace {

using ui::test::Click;
using ui::test::HoverToolTip;
using ui::test::Type;

class ConverterTest : public ConsoleFixture {
  protected:
    void SetUp() override {
        ConsoleFixture::SetUp();
        Start();
        ShowConsole();
    }
    std::string HexToFloat(const std::string &hex) {
        Type(console(), cid::kHex32, hex);
        Click(console(), cid::kHexToFloat);
        EXPECT_EQ(console().GetDlgItemText(cid::kHex32), hex); // the source box keeps its text
        return console().GetDlgItemText(cid::kFloat);
    }
    std::string FloatToHex(const std::string &value) {
        Type(console(), cid::kFloat, value);
        Click(console(), cid::kFloatToHex);
        return console().GetDlgItemText(cid::kHex32);
    }
};

struct HexCase {
    const char *name;
    const char *hex;
    const char *shown;
};

class HexToFloatTest : public ConverterTest, public ::testing::WithParamInterface<HexCase> {};

TEST_P(HexToFloatTest, ShowsTheFloat) {
    EXPECT_EQ(HexToFloat(GetParam().hex), GetParam().shown);
    EXPECT_EQ(console().m_strFloat, GetParam().shown);
    EXPECT_EQ(HoverToolTip(console(), cid::kFloat), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Cases, HexToFloatTest,
                         ::testing::Values(HexCase{"One", "3f 80 00 00", "1.00"},
                                           HexCase{"MinusOneAndAHalf", "bf c0 00 00", "-1.50"},
                                           HexCase{"Pi", "40 48 f5 c3", "3.14"},
                                           HexCase{"UpperCase", "3F 80 00 00", "1.00"},
                                           HexCase{"SeveralSpaces", "3f   80 00 00", "1.00"},
                                           HexCase{"FifthTokenIgnored", "3f 80 00 00 99", "1.00"},
                                           HexCase{"TrailingSpace", "3f 80 00 00 ", "1.00"},
                                           HexCase{"TwoTokensAreTheLowBytes", "3f 80", "0.00"},
                                           HexCase{"UnspacedKeepsItsLowByte", "3f800000", "0.00"},
                                           HexCase{"PlusSign", "+3f 80 00 00", "1.00"},
                                           // -3f is the byte c1: c1 80 00 00 is -16.
                                           HexCase{"MinusSign", "-3f 80 00 00", "-16.00"}),
                         CaseName());

struct FloatCase {
    const char *name;
    const char *value;
    const char *hex;
};

class FloatToHexTest : public ConverterTest, public ::testing::WithParamInterface<FloatCase> {};

TEST_P(FloatToHexTest, ShowsTheFourBytes) {
    EXPECT_EQ(FloatToHex(GetParam().value), GetParam().hex);
    EXPECT_EQ(console().m_strHex32, GetParam().hex);
}

INSTANTIATE_TEST_SUITE_P(Cases, FloatToHexTest,
                         ::testing::Values(FloatCase{"One", "1", "3f 80 00 00"},
                                           FloatCase{"Pi", "3.14", "40 48 f5 c3"},
                                           FloatCase{"MinusOneAndAHalf", "-1.5", "bf c0 00 00"},
                                           FloatCase{"Empty", "", "00 00 00 00"},
                                           FloatCase{"NoNumber", "abc", "00 00 00 00"}),
                         CaseName());

TEST_F(ConverterTest, PiRoundTrips) {
    EXPECT_EQ(FloatToHex("3.14"), "40 48 f5 c3");
    Click(console(), cid::kHexToFloat);
    EXPECT_EQ(console().GetDlgItemText(cid::kFloat), "3.14");
}

// A bad token keeps its stand-in byte (ff for an empty token or a sign alone, fe for another
// character); the tool tip of both converter boxes says which tokens were taken so, until a clean
// conversion.
TEST_F(ConverterTest, BadTokensAreCountedAndNamedInATip) {
    // 3f fe 00 ff: the stand-in bytes make 1.98.
    EXPECT_EQ(HexToFloat("3f 0x80 00 +"), "1.98");
    const std::string note = "Not hexadecimal, counted as: \"0x80\" -> fe, \"+\" -> ff";
    EXPECT_EQ(console().HexTokenNote(), note);
    EXPECT_EQ(HoverToolTip(console(), cid::kHex32), note);
    EXPECT_EQ(HoverToolTip(console(), cid::kFloat), note);
    EXPECT_EQ(HoverToolTip(console(), cid::kRegAddr), std::nullopt);

    // c0 then fe fe ff: the byte values are kept, so the float is -7.97 (0xc0fefeff).
    EXPECT_EQ(HexToFloat("c0 g h -"), "-7.97");
    EXPECT_EQ(HoverToolTip(console(), cid::kFloat),
              "Not hexadecimal, counted as: \"g\" -> fe, \"h\" -> fe, \"-\" -> ff");

    EXPECT_EQ(HexToFloat("3f 80 00 00"), "1.00");
    EXPECT_EQ(HoverToolTip(console(), cid::kHex32), std::nullopt);
    EXPECT_TRUE(messages.empty()); // the console shows no message box
}

TEST_F(ConverterTest, EmptyTextIsOneEmptyToken) {
    EXPECT_EQ(HexToFloat(""), "0.00"); // 00 00 00 ff
    EXPECT_EQ(HoverToolTip(console(), cid::kHex32), "Not hexadecimal, counted as: (empty) -> ff");
    // A leading space makes an empty first token too.
    EXPECT_EQ(HexToFloat(" 3f"), "0.00"); // 00 00 ff 3f
    EXPECT_EQ(HoverToolTip(console(), cid::kFloat), "Not hexadecimal, counted as: (empty) -> ff");
}

TEST_F(ConverterTest, AGoodFloatToHexClearsTheNote) {
    HexToFloat("zz");
    ASSERT_FALSE(console().HexTokenNote().empty());
    FloatToHex("1");
    EXPECT_EQ(HoverToolTip(console(), cid::kHex32), std::nullopt);
}

} // namespace
} // namespace vexlor::app::test

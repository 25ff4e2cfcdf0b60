// Register words to form texts and back, for every configuration register; the drop-current ratio.
#include "drive/parameter_codec.h"
#include "drive/parameter_fields.h"
#include "drive/parameter_read.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace vexlor {
namespace {

// --- register words to texts ---

struct ToTextCase {
    const char *name;
    // A call without arguments lets one table hold converters that take one word, two words or a
    // float.
    std::function<std::string()> show;
    const char *expected;
};

class RegisterToText : public ::testing::TestWithParam<ToTextCase> {};

TEST_P(RegisterToText, ShowsTheFormText) {
    EXPECT_EQ(GetParam().show(), GetParam().expected);
}

// The same word reads differently by field: 0xFFFF is 65535 as an indexer but -1 as a static
// current. Pairs of words join high word first, so 0x0001, 0x0000 is 65536. Percents round to the
// nearest: 0x3F07AE14 lies just below 0.53, where cutting off would give 52. NaN shows 0, and a
// ratio too large for an int stops at 2147483647. The largest float needs 39 digits before the
// point, which any text buffer has to hold.
INSTANTIATE_TEST_SUITE_P(
    EveryRegister, RegisterToText,
    ::testing::Values(
        ToTextCase{"DeviceAddrLowByteOnly", [] { return Low8Text(0x0105); }, "5"},
        ToTextCase{"DeviceAddrFF", [] { return Low8Text(0x00FF); }, "255"},
        ToTextCase{"Indexer16", [] { return Unsigned16Text(16); }, "16"},
        ToTextCase{"IndexerUnsigned", [] { return Unsigned16Text(0xFFFF); }, "65535"},
        ToTextCase{"Baud38400", [] { return Unsigned16Text(0x9600); }, "38400"},
        ToTextCase{"Baud9600", [] { return Unsigned16Text(9600); }, "9600"},
        ToTextCase{"StepsMinusOne", [] { return Int32Text(0xFFFF, 0xFFFF); }, "-1"},
        ToTextCase{"Steps20000", [] { return Int32Text(0x0000, 0x4E20); }, "20000"},
        ToTextCase{"StepsHighWordFirst", [] { return Int32Text(0x0001, 0x0000); }, "65536"},
        ToTextCase{"StepsMin", [] { return Int32Text(0x8000, 0x0000); }, "-2147483648"},
        ToTextCase{"StaticCurrentSigned", [] { return Signed16Text(0xFFFF); }, "-1"},
        ToTextCase{"StaticCurrent50", [] { return Signed16Text(50); }, "50"},
        ToTextCase{"DropRatio70", [] { return PercentText(FloatFromBits(0x3F333333)); }, "70"},
        ToTextCase{"DropRatio100", [] { return PercentText(FloatFromBits(0x3F800000)); }, "100"},
        ToTextCase{"DropRatio30", [] { return PercentText(FloatFromBits(0x3E99999A)); }, "30"},
        ToTextCase{"DropRatio53Nearest", [] { return PercentText(FloatFromBits(0x3F07AE14)); }, "53"},
        ToTextCase{"DropRatioNaNShowsZero", [] { return PercentText(FloatFromBits(0x7FC00000)); }, "0"},
        ToTextCase{"DropRatioHugeClamps", [] { return PercentText(FloatFromBits(0x7F7FFFFF)); },
                   "2147483647"},
        ToTextCase{"Speed300", [] { return SpeedText(FloatFromBits(0x43960000)); }, "300.0"},
        ToTextCase{"SpeedZero", [] { return SpeedText(0.0f); }, "0.0"},
        ToTextCase{"SpeedOneDecimal", [] { return SpeedText(12.34f); }, "12.3"},
        ToTextCase{"SpeedLargestFloat", [] { return SpeedText(FloatFromBits(0x7F7FFFFF)); },
                   "340282346638528859811704183484516925440.0"}),
    [](const auto &p) { return std::string(p.param.name); });

// --- texts to register values ---

struct ToRegisterCase {
    const char *name;
    // Every result is widened to 32 bits, so that bytes, words and float patterns fit one table.
    std::function<std::uint32_t()> convert;
    std::uint32_t expected;
};

class TextToRegister : public ::testing::TestWithParam<ToRegisterCase> {};

TEST_P(TextToRegister, WritesTheValue) {
    // Floats arrive here as bit patterns, so the comparison is exact, with no tolerance.
    EXPECT_EQ(GetParam().convert(), GetParam().expected);
}

// Texts beyond the register's width keep the low bits: 300 - 256 = 44, 65537 - 65536 = 1 and
// 103936 - 65536 = 38400. A leading space is skipped, and a text without a number, or an empty
// speed, gives 0.
INSTANTIATE_TEST_SUITE_P(
    EveryRegister, TextToRegister,
    ::testing::Values(
        ToRegisterCase{"DeviceAddrLow8", [] { return Low8Register("300"); }, 44},
        ToRegisterCase{"DeviceAddr5", [] { return Low8Register(" 5"); }, 5},
        ToRegisterCase{"IndexerLow16", [] { return Low16Register("65537"); }, 1},
        ToRegisterCase{"BaudLow16", [] { return Low16Register("103936"); }, 38400},
        ToRegisterCase{"BaudNoNumber", [] { return Low16Register("fast"); }, 0},
        ToRegisterCase{"StepsMinusOne", [] { return Int32Value("-1"); }, 0xFFFFFFFFu},
        ToRegisterCase{"Steps20000", [] { return Int32Value("20000"); }, 0x00004E20u},
        ToRegisterCase{"StaticCurrentMinusOne", [] { return Low16Register("-1"); }, 0xFFFF},
        ToRegisterCase{"Speed300", [] { return FloatBits(SpeedValue("300")); }, 0x43960000u},
        ToRegisterCase{"SpeedZero", [] { return FloatBits(SpeedValue("")); }, 0x00000000u},
        ToRegisterCase{"DropRatio70", [] { return FloatBits(PercentValue("70")); }, 0x3F333333u},
        ToRegisterCase{"DropRatio100", [] { return FloatBits(PercentValue("100")); }, 0x3F800000u},
        ToRegisterCase{"DropRatio30", [] { return FloatBits(PercentValue("30")); }, 0x3E99999Au},
        ToRegisterCase{"DropRatio53", [] { return FloatBits(PercentValue("53")); }, 0x3F07AE14u}),
    [](const auto &p) { return std::string(p.param.name); });

TEST(SaveChecks, OnlyTheListedSubdivisionsAndRatesPass) {
    // The counter is wider than the register, because a 16-bit one would wrap from 0xFFFF to 0 and
    // never end the loop.
    for (unsigned v = 0; v <= 0xFFFF; ++v) {
        const auto w = static_cast<std::uint16_t>(v);
        // v & (v - 1) clears the lowest set bit, which leaves 0 only for a power of two: 16 & 15 =
        // 0, but 24 & 23 = 16. Zero would pass this test as well, so the lower bound excludes it.
        const bool power = v >= 1 && v <= 128 && (v & (v - 1)) == 0;
        EXPECT_EQ(IsAcceptedIndexer(w), power) << v;
        const bool rate = v == 2400 || v == 4800 || v == 9600 || v == 19200 || v == 38400;
        EXPECT_EQ(IsAcceptedDriveBaud(w), rate) << v;
    }
}

TEST(DropRatio, EveryWholePercentReadsBackAsTyped) {
    // Most of these percents have no exact float, so the way back has to round; both ends, 0 and
    // 100, are included.
    for (int percent = 0; percent <= 100; ++percent) {
        const std::string typed = std::to_string(percent);
        EXPECT_EQ(PercentText(PercentValue(typed)), typed);
    }
}

TEST(DropRatio, NearestPercentOfFractionsInBetween) {
    // 59.4 goes down and 59.6 goes up. A negative ratio keeps its sign instead of being clamped to
    // 0.
    EXPECT_EQ(PercentOf(0.594f), 59);
    EXPECT_EQ(PercentOf(0.596f), 60);
    EXPECT_EQ(PercentOf(-0.3f), -30);
}

TEST(FloatWords, HighWordInTheLowerRegister) {
    const std::uint32_t bits = FloatBits(300.0f);
    // 300.0f has the bits 0x43960000. The halves differ, so swapping them on either way would fail
    // here.
    EXPECT_EQ(HighWord(bits), 0x4396);
    EXPECT_EQ(LowWord(bits), 0x0000);
    EXPECT_EQ(FloatFromBits(JoinWords(0x4396, 0x0000)), 300.0f);
}

TEST(DropCurrentLabel, PercentSignBeforeThePercent) {
    // The label shows the speed with one decimal, as SpeedText does, while the percent is a whole
    // number.
    EXPECT_EQ(DropCurrentLabelText(300.0f, 70), "降电流:在0-300.0Rpm按扭矩曲线%70扭矩输出");
}

// --- decoding of whole read replies ---

TEST(BlockDecoding, Block1FillsAddressSubdivisionBaudAndWorkMode) {
    // Three header bytes, four registers with the high byte first, then two zeros in place of the
    // CRC, which the decoder does not check. The registers are 0x0105 (low byte 5), 0x0010 (16),
    // 0x0290 (work mode) and 0x9600 (38400), so the work mode stands before the baud rate.
    const std::uint8_t frame[] = {0x01, 0x03, 0x08, 0x01, 0x05, 0x00, 0x10, 0x02, 0x90, 0x96, 0x00, 0, 0};
    ParameterForm form;
    // Block indexes count from 0, while the test names count from 1.
    DecodeParameterBlock(0, frame, form);
    EXPECT_EQ(form.Text(ParameterId::kDeviceAddr), "5");
    EXPECT_EQ(form.Text(ParameterId::kIndexer), "16");
    EXPECT_EQ(form.Text(ParameterId::kDriveBaud), "38400");
    // Turning the decoded work mode back into a word shows that none of its set bits was lost.
    EXPECT_EQ(WorkModeWord(form.workMode), 0x0290);
}

TEST(BlockDecoding, Block2TakesRegisters3010_3014And3020) {
    // 3 header bytes + 22 data bytes + 2 for the CRC; whatever is not set below stays zero.
    std::uint8_t frame[27] = {0x01, 0x03, 22};
    // Entry k is register 3010 + k: the pair at 0 holds 20000, the pair at 4 holds -1, and entry
    // 10 is register 3020. The repeated digits in between are fillers that would turn up in a text
    // if the decoder read at a wrong offset.
    const std::uint16_t regs[11] = {0x0000, 0x4E20, 0x1111, 0x1111, 0xFFFF, 0xFFFF,
                                    0x2222, 0x2222, 0x3333, 0x3333, 0xFFFF};
    for (int k = 0; k < 11; ++k) {
        // High byte first, after the header: for k = 1, 0x4E20 puts 4E at index 5 and 20 at index
        // 6.
        frame[3 + 2 * k] = static_cast<std::uint8_t>(regs[k] >> 8);
        frame[4 + 2 * k] = static_cast<std::uint8_t>(regs[k]);
    }
    ParameterForm form;
    DecodeParameterBlock(1, frame, form);
    EXPECT_EQ(form.Text(ParameterId::kHomeMaxSteps), "20000");
    EXPECT_EQ(form.Text(ParameterId::kSwitchOffSteps), "-1");
    EXPECT_EQ(form.Text(ParameterId::kStaticCurrent), "-1");
}

TEST(BlockDecoding, Block3FillsRatioSpeedAndLabel1054) {
    // The ratio comes first, 0x3F333333 or about 0.7, then the speed, 0x43960000 or 300.
    const std::uint8_t frame[] = {0x01, 0x03, 0x08, 0x3F, 0x33, 0x33, 0x33, 0x43, 0x96, 0x00, 0x00, 0, 0};
    ParameterForm form;
    // The label has a default text before any reply, so the last check proves that decoding
    // replaced it.
    EXPECT_EQ(form.dropCurrentLabel, "有效降电流速度范围:0-降电流Rpm");
    DecodeParameterBlock(2, frame, form);
    EXPECT_EQ(form.Text(ParameterId::kDropRatio), "70");
    EXPECT_EQ(form.Text(ParameterId::kDropRpm), "300.0");
    EXPECT_EQ(form.dropCurrentLabel, "降电流:在0-300.0Rpm按扭矩曲线%70扭矩输出");
}

TEST(BlockDecoding, Block4FillsTheTwoSpeeds) {
    // The homing speed is the first pair and the running speed the second; 0x42F10000 is 120.5,
    // which shows that the decimal survives.
    const std::uint8_t frame[] = {0x01, 0x03, 0x08, 0x43, 0x96, 0x00, 0x00, 0x42, 0xF1, 0x00, 0x00, 0, 0};
    ParameterForm form;
    DecodeParameterBlock(3, frame, form);
    EXPECT_EQ(form.Text(ParameterId::kHomeRpm), "300.0");
    EXPECT_EQ(form.Text(ParameterId::kRunRpm), "120.5");
}

} // namespace
} // namespace vexlor

// The parameter table's own promises: twelve save steps once each, every field inside one read block,
// and a value put into a block's reply decoded back as the read shows it.
#include "drive/parameter_fields.h"
#include "drive/parameter_save.h"
#include "drive/register_words.h"
#include "modbus/frame_buffer.h"

#include <gtest/gtest.h>

#include <set>

namespace vexlor {
namespace {

// The set drops duplicates, so its size, its smallest member 1 and its largest member
// kSaveStepCount together prove that no step from 1 to the count is missing.
TEST(ParameterFields, EverySaveStepOnce) {
    std::set<int> steps;
    for (const ParameterField &f : kParameterFields)
        steps.insert(f.saveStep);
    EXPECT_EQ(steps.size(), static_cast<std::size_t>(kSaveStepCount));
    EXPECT_EQ(*steps.begin(), 1);
    EXPECT_EQ(*steps.rbegin(), kSaveStepCount);
    // Save order is not register order: step 8 writes 3036, although step 10 writes the lower
    // 3025. Step 12 is the store command, which has to follow the values.
    EXPECT_EQ(FieldOfSaveStep(12).firstRegister, 4002);
    EXPECT_EQ(FieldOfSaveStep(8).firstRegister, 3036);
}

TEST(ParameterFields, EveryFieldButTheStoreCommandLiesInOneBlock) {
    for (const ParameterField &f : kParameterFields) {
        const int block = BlockOfField(f);
        if (f.kind == FieldKind::kStoreCommand) {
            // The store command's register 4002 is written but not read back, so it has no block.
            // The -1 must not reach the index into kParameterBlocks below.
            EXPECT_EQ(block, -1);
            continue;
        }
        // A fatal check, since the block number is used as an array index in the next expectation.
        ASSERT_GE(block, 0) << f.label;
        // Only a text field takes its width from its encoding; the other kind left here fills one
        // register.
        const int registers = f.kind == FieldKind::kText ? f.encoding->registers : 1;
        // Both sides are one past the end, so a field may fill its block exactly: the pair at 3038
        // ends at 3040, as does the block of four from 3036. A pair split over two blocks would
        // fail.
        EXPECT_LE(f.firstRegister + registers,
                  kParameterBlocks[block].firstRegister + kParameterBlocks[block].count)
            << f.label;
    }
}

// The unit follows in square brackets; a field without one, such as the device address, gets no
// empty brackets.
TEST(ParameterFields, ListingLabelsCarryTheirUnit) {
    EXPECT_EQ(ListingLabel(FieldOfSaveStep(1)), "device address");
    EXPECT_EQ(ListingLabel(FieldOfSaveStep(10)), "drop-current ratio [%]");
    EXPECT_EQ(ListingLabel(FieldOfSaveStep(9)), "start-up run speed [rpm]");
}

struct RoundTripCase {
    int step;
    const char *typed;
    const char *shown;
};

class FieldRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// Needs no drive: the typed text is turned into its value, the value is placed where the block's
// reply carries it, and the whole block is decoded into a fresh form. Only the field under test is
// compared, as the rest of the buffer was not filled.
TEST_P(FieldRoundTrip, SavedValueReadsBackAsTheReadShowsIt) {
    const ParameterField &f = FieldOfSaveStep(GetParam().step);
    ParameterForm typed;
    typed.Text(f) = GetParam().typed;
    FrameBuffer reply;
    PutFieldValue(f, FieldValue(f, typed), reply.data);
    ParameterForm read;
    DecodeParameterBlock(BlockOfField(f), reply.data, read);
    EXPECT_EQ(read.Text(f), GetParam().shown);
}

// Typed numbers are cut to what the field keeps: 261 is 0x0105 and leaves 5, 65537 leaves 1 in 16
// bits, and 103936 is 65536 + 38400. 65535 returns as -1 because that register is shown signed,
// and speeds return with one decimal. Steps 3 and 12 are absent because they are not text fields.
INSTANTIATE_TEST_SUITE_P(Fields, FieldRoundTrip,
                         ::testing::Values(RoundTripCase{1, "261", "5"}, RoundTripCase{2, "65537", "1"},
                                           RoundTripCase{4, "103936", "38400"},
                                           RoundTripCase{5, "-20000", "-20000"},
                                           RoundTripCase{6, "3200", "3200"}, RoundTripCase{7, "65535", "-1"},
                                           RoundTripCase{8, "300", "300.0"},
                                           RoundTripCase{9, "120.54", "120.5"}, RoundTripCase{10, "53", "53"},
                                           RoundTripCase{11, "250", "250.0"}));

TEST(ParameterFields, WorkModeWordRoundTrips) {
    const ParameterField &f = FieldOfSaveStep(3);
    ParameterForm typed;
    typed.workMode.holdWhenStopped = false;
    typed.workMode.reverseDirection = true;
    FrameBuffer reply;
    PutFieldValue(f, FieldValue(f, typed), reply.data);
    ParameterForm read;
    // The work mode is register 3002, the third of block 0, which starts at 3000.
    DecodeParameterBlock(0, reply.data, read);
    EXPECT_EQ(read.workMode, typed.workMode);
    // Offset 3 + 2 * 2 skips the reply's header and registers 3000 and 3001; the word 0x0090 lies
    // there high byte first.
    EXPECT_EQ(reply.data[3 + 2 * 2], 0x00);
    EXPECT_EQ(reply.data[4 + 2 * 2], 0x90);
}

TEST(ParameterFields, RowIOfTheTableHasIdI) {
    // Row order and enum order must agree, so inserting a field means changing both in the same
    // place.
    for (int i = 0; i < kParameterFieldCount; ++i)
        EXPECT_EQ(static_cast<int>(kParameterFields[i].id), i) << kParameterFields[i].label;
    EXPECT_EQ(FieldOf(ParameterId::kStoreCommand).firstRegister, 4002);
}

// The form's codec in both directions: a typed text becomes the words the save writes (ValuesOf), and
// those words, as a read finds them, show as the form's text (DecodeWords).
struct FormCodecCase {
    ParameterId field;
    const char *typed;
    std::uint32_t value; // the register, or the pair high word first
    const char *shown;
};

class FormCodec : public ::testing::TestWithParam<FormCodecCase> {};

TEST_P(FormCodec, TextBecomesItsWordsAndTheWordsShowAsTheRead) {
    const FormCodecCase &c = GetParam();
    const ParameterField &f = FieldOf(c.field);
    ParameterForm typed;
    typed.Text(c.field) = c.typed;
    EXPECT_EQ(ValuesOf(typed)[c.field], c.value);

    RegisterWords words;
    const ReadBlock &block = kParameterBlocks[BlockOfField(f)];
    // DecodeWords passes over a block that lacks a register, so the whole block is laid out as
    // zeros before the tested field is set.
    for (int k = 0; k < block.count; ++k)
        words[static_cast<std::uint16_t>(block.firstRegister + k)] = 0;
    // A pair is stored high word first: 300.0 is 0x43960000, so the first register gets 0x4396 and
    // the next 0x0000.
    if (f.encoding->registers == 2) {
        words[f.firstRegister] = HighWord(c.value);
        words[static_cast<std::uint16_t>(f.firstRegister + 1)] = LowWord(c.value);
    } else {
        words[f.firstRegister] = static_cast<std::uint16_t>(c.value);
    }
    // A fresh form, so that the text compared below can only come from the words.
    ParameterForm read;
    DecodeWords(words, read);
    EXPECT_EQ(read.Text(c.field), c.shown);
}

using Id = ParameterId;
// The device address keeps its low byte, so 300 (0x012C) becomes 44. -1 fills two registers for a
// step count but one for the static current. The ratio is typed in percent and stored as a
// fraction: 70 becomes 0.7, which is 0x3F333333. An empty speed is 0 and shows as 0.0.
INSTANTIATE_TEST_SUITE_P(EveryEncoding, FormCodec,
                         ::testing::Values(FormCodecCase{Id::kDeviceAddr, "300", 44, "44"},
                                           FormCodecCase{Id::kIndexer, "16", 16, "16"},
                                           FormCodecCase{Id::kDriveBaud, "38400", 0x9600, "38400"},
                                           FormCodecCase{Id::kHomeMaxSteps, "-1", 0xFFFFFFFF, "-1"},
                                           FormCodecCase{Id::kSwitchOffSteps, "20000", 0x00004E20, "20000"},
                                           FormCodecCase{Id::kStaticCurrent, "-1", 0xFFFF, "-1"},
                                           FormCodecCase{Id::kDropRatio, "70", 0x3F333333, "70"},
                                           FormCodecCase{Id::kDropRpm, "300", 0x43960000, "300.0"},
                                           FormCodecCase{Id::kHomeRpm, "", 0, "0.0"},
                                           FormCodecCase{Id::kRunRpm, "12.34", 0x414570A4, "12.3"}));

TEST(ParameterFields, WordsOfAnIncompleteBlockLeaveItsFieldsAlone) {
    ParameterForm form;
    form.Text(Id::kHomeMaxSteps) = "kept";
    // Both registers of the tested field are present, yet it stays untouched: completeness is
    // judged by block, not by field.
    const RegisterWords words{{3010, 0}, {3011, 5}}; // block 2 without 3012-3020
    DecodeWords(words, form);
    EXPECT_EQ(form.Text(Id::kHomeMaxSteps), "kept");
    EXPECT_FALSE(HoldsEveryBlock(words));
}

TEST(ParameterFields, RefusalOfNamesTheListCheckOnly) {
    EXPECT_STREQ(RefusalOf(FieldOf(Id::kIndexer), 3), kIndexerRefusedText);
    EXPECT_EQ(RefusalOf(FieldOf(Id::kIndexer), 64), nullptr);
    // 115200 does not fit a register; its low 16 bits are 49664, and that is the number held
    // against the list.
    EXPECT_STREQ(RefusalOf(FieldOf(Id::kDriveBaud), 115200 & 0xFFFF), kDriveBaudRefusedText);
    // These bits are a float NaN. RefusalOf looks at lists alone, so a field without one lets even
    // this through.
    EXPECT_EQ(RefusalOf(FieldOf(Id::kHomeRpm), 0x7FC00000), nullptr) << "no list: no refusal";
}

} // namespace
} // namespace vexlor

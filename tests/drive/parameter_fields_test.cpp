// The parameter table's own promises: twelve save steps once each, every field inside one read block,
// and a value put into a block's reply decoded back as the read shows it.
#include "drive/parameter_fields.h"
#include "drive/parameter_save.h"
#include "modbus/frame_buffer.h"

#include <gtest/gtest.h>

#include <set>

namespace vexlor {
namespace {

TEST(ParameterFields, EverySaveStepOnce) {
    std::set<int> steps;
    for (const ParameterField &f : kParameterFields)
        steps.insert(f.saveStep);
    EXPECT_EQ(steps.size(), static_cast<std::size_t>(kSaveStepCount));
    EXPECT_EQ(*steps.begin(), 1);
    EXPECT_EQ(*steps.rbegin(), kSaveStepCount);
    EXPECT_EQ(FieldOfSaveStep(12).firstRegister, 4002);
    EXPECT_EQ(FieldOfSaveStep(8).firstRegister, 3036);
}

TEST(ParameterFields, EveryFieldButTheStoreCommandLiesInOneBlock) {
    for (const ParameterField &f : kParameterFields) {
        const int block = BlockOfField(f);
        if (f.kind == FieldKind::kStoreCommand) {
            EXPECT_EQ(block, -1);
            continue;
        }
        ASSERT_GE(block, 0) << f.label;
        const int registers = f.kind == FieldKind::kText ? f.encoding->registers : 1;
        EXPECT_LE(f.firstRegister + registers,
                  kParameterBlocks[block].firstRegister + kParameterBlocks[block].count)
            << f.label;
    }
}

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
    DecodeParameterBlock(0, reply.data, read);
    EXPECT_EQ(read.workMode, typed.workMode);
    EXPECT_EQ(reply.data[3 + 2 * 2], 0x00);
    EXPECT_EQ(reply.data[4 + 2 * 2], 0x90);
}

} // namespace
} // namespace vexlor

// The status block's label texts and the run-state texts; the motion value bytes.
#include "drive/drive_status.h"
#include "drive/motion_commands.h"
#include "drive/operator_reporter.h"

#include <gtest/gtest.h>

#include <vector>

namespace vexlor {
namespace {

// A run-state word with the exact text it must give, bracketed hex included.
struct RunStateCase {
    std::uint16_t word;
    const char *text;
};

class RunStates : public ::testing::TestWithParam<RunStateCase> {};

TEST_P(RunStates, ShowTheirText) {
    EXPECT_EQ(RunStateText(GetParam().word), GetParam().text);
}

// In these rows the low byte picks the text and the high byte shows only inside the brackets:
// 0x0100 reads Idle like 0x0000, and 0x01FF reads undefine like 0x00FF. The bracketed number is
// lower-case hex padded to three digits but not cut, so 0x1234 keeps its four. Neighbouring values
// can differ: 0x0070 names a switch, while 0x0050 is a plain erro.
INSTANTIATE_TEST_SUITE_P(
    Words, RunStates,
    ::testing::Values(
        RunStateCase{0x0000, "State:Idle[000]"}, RunStateCase{0x0001, "State:Run..[001]..."},
        RunStateCase{0x0007, "State:Run..[007]..."}, RunStateCase{0x0009, "State:Reset[009]..."},
        RunStateCase{0x000F, "State:Reset[00f]..."}, RunStateCase{0x0018, "State:Not found Zero Switch[018]"},
        RunStateCase{0x0062, "Top Switch Collision[062]"},
        RunStateCase{0x0070, "bottom Switch Collision[070]"}, RunStateCase{0x0080, "stall[080]"},
        RunStateCase{0x0020, "State:erro[020]"}, RunStateCase{0x0050, "State:erro[050]"},
        RunStateCase{0x00F0, "State:erro[0f0]"}, RunStateCase{0x00FF, "State:undefine[0ff]"},
        RunStateCase{0x01FF, "State:undefine[1ff]"}, RunStateCase{0x0100, "State:Idle[100]"},
        RunStateCase{0x1234, "State:erro[1234]"}));

struct StatusReplyCase {
    std::vector<std::uint8_t> reply;
    DriveStatusTexts texts;
};

class StatusReplies : public ::testing::TestWithParam<StatusReplyCase> {};

TEST_P(StatusReplies, DecodeToTheFourLabels) {
    const auto &p = GetParam();
    // 21 bytes are 3 of header, 16 of data (eight registers) and 2 of CRC. A row of another length
    // must stop here, because the decode gets a bare pointer and no length.
    ASSERT_EQ(p.reply.size(), 21u);
    // Adding 3 skips address, function and byte count; the CRC plays no part in the decode.
    const DriveStatusTexts t = DriveStatusLabelTexts(DecodeDriveStatus(p.reply.data() + 3));
    EXPECT_EQ(t.currentPos, p.texts.currentPos);
    EXPECT_EQ(t.objectPos, p.texts.objectPos);
    EXPECT_EQ(t.runState, p.texts.runState);
    EXPECT_EQ(t.objectRpm, p.texts.objectRpm);
}

// The data bytes are two signed 32-bit positions, the 16-bit state word and a 32-bit float, each
// high byte first. In the first row 00 00 03 E8 is 1000, 00 00 07 D0 is 2000, 00 00 is the state
// and 43 96 00 00 is 300.0. The last row holds both ends of the signed range, and 42 C8 CC CD
// shows as 100.4.
INSTANTIATE_TEST_SUITE_P(
    Replies, StatusReplies,
    ::testing::Values(
        StatusReplyCase{{0x01, 0x03, 0x10, 0x00, 0x00, 0x03, 0xE8, 0x00, 0x00, 0x07, 0xD0,
                         0x00, 0x00, 0x43, 0x96, 0x00, 0x00, 0x00, 0x00, 0xEC, 0x82},
                        {"Current Pos:1000", "Object Pos:2000", "State:Idle[000]", "ObjectRpm：300.0"}},
        StatusReplyCase{{0x01, 0x03, 0x10, 0xFF, 0xFF, 0xFF, 0x38, 0x00, 0x00, 0x00, 0x00,
                         0x00, 0x01, 0x42, 0xF1, 0x00, 0x00, 0x00, 0x00, 0x99, 0xD9},
                        {"Current Pos:-200", "Object Pos:0", "State:Run..[001]...", "ObjectRpm：120.5"}},
        // Register 1007 (the last two data bytes) has no influence.
        StatusReplyCase{{0x01, 0x03, 0x10, 0xFF, 0xFF, 0xFF, 0x38, 0x00, 0x00, 0x00, 0x00,
                         0x00, 0x01, 0x42, 0xF1, 0x00, 0x00, 0xAB, 0xCD, 0x00, 0x00},
                        {"Current Pos:-200", "Object Pos:0", "State:Run..[001]...", "ObjectRpm：120.5"}},
        StatusReplyCase{
            {0x01, 0x03, 0x10, 0x80, 0x00, 0x00, 0x00, 0x7F, 0xFF, 0xFF, 0xFF,
             0x00, 0x80, 0x42, 0xC8, 0xCC, 0xCD, 0x00, 0x00, 0x00, 0x00},
            {"Current Pos:-2147483648", "Object Pos:2147483647", "stall[080]", "ObjectRpm：100.4"}}));

struct MotionValueCase {
    MotionCommand command;
    const char *text;
    std::uint32_t value; // sent most significant byte first
};

class MotionValues : public ::testing::TestWithParam<MotionValueCase> {};

// Covers the way from typed text to the 32-bit value without a line: the text becomes a request by
// the rule of its command, and the request becomes the value.
TEST_P(MotionValues, FollowTheTextRuleOfTheirCommand) {
    const auto &p = GetParam();
    EXPECT_EQ(MotionValue(MotionRequestOfText(p.command, p.text)), p.value);
}

constexpr MotionCommand kPosition = MotionCommand::kPosition;
constexpr MotionCommand kSpeed = MotionCommand::kChangeSpeed;
// Positions and distances go out as two's complement, so -500 is 0xFFFFFE0C, while a speed goes
// out as the bits of a float, so 300 is 0x43960000. Text without a number gives 0 here and is not
// refused.
INSTANTIATE_TEST_SUITE_P(Texts, MotionValues,
                         ::testing::Values(MotionValueCase{kPosition, "1000", 0x000003E8},
                                           MotionValueCase{kPosition, "-1", 0xFFFFFFFF},
                                           MotionValueCase{kPosition, "", 0},
                                           MotionValueCase{MotionCommand::kForward, "500", 0x000001F4},
                                           MotionValueCase{MotionCommand::kReverse, "-500", 0xFFFFFE0C},
                                           MotionValueCase{kSpeed, "300", 0x43960000},
                                           MotionValueCase{kSpeed, "12.34", 0x414570A4},
                                           MotionValueCase{kSpeed, "0", 0}, MotionValueCase{kSpeed, "abc", 0},
                                           // home and stop write the constant 1, whatever is typed
                                           MotionValueCase{MotionCommand::kHome, "77", 1},
                                           MotionValueCase{MotionCommand::kStop, "", 1}));

// The leading digit is the status itself. The write form has blanks around the < and two before
// erro, where the read form has none and one.
TEST(StatusLines, ReadWriteAndBareFormatsDifferInTheirBlanks) {
    EXPECT_EQ(ReadStatusLine(1), "1  1[length<3]  2[LRC] 3[length erro]");
    EXPECT_EQ(WriteStatusLine(3), "3  1[length < 3]  2[LRC] 3[length  erro]");
    EXPECT_EQ(BareStatusLine(4), "4");
}

} // namespace
} // namespace vexlor

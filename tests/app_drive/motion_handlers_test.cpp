// The six buttons of "运行指令" against the simulator: the frame that reaches the drive, the send echo
// line, and the report of a failed request in label 1004 (the long write status line or the bare
// number, by button).
#include "app/main_dialog_ids.h"
#include "tests/app_drive/drive_window_fixture.h"

namespace vexlor::app::test {
namespace {

struct MotionCase {
    const char *name;
    int button;
    int field; // edit box that gives the value, 0 for none
    const char *value;
    const char *frame;   // as the simulator receives it
    bool longStatusLine; // a failure shows "%d  1[length < 3]  2[LRC] 3[length  erro]", else "%d"
};

std::string SendLine(const MotionCase &c) {
    const bool pair = std::string(c.frame).rfind("01 10", 0) == 0;
    return std::string(pair ? "Send[Function Code16]: " : "Send[Function Code:06]: ") + c.frame;
}

std::string FailureLine(const MotionCase &c, int status) {
    const std::string number = std::to_string(status);
    return c.longStatusLine ? number + "  1[length < 3]  2[LRC] 3[length  erro]" : number;
}

const MotionCase kHome{"Home", kIdHome, 0, "", "01 06 07 d0 00 01 48 87", true};
const MotionCase kForward{
    "Forward", kIdForward, kIdMoveSteps, "500", "01 10 07 d4 00 02 04 00 00 01 f4 d9 27", false};

class MotionButtonTest : public DriveWindowTest, public ::testing::WithParamInterface<MotionCase> {
  protected:
    void Press() {
        if (GetParam().field != 0)
            Type(GetParam().field, GetParam().value);
        Click(GetParam().button);
    }
};

TEST_P(MotionButtonTest, SendsItsFrameAndReportsAFailedRequest) {
    OpenOnSimulator();
    Press();
    EXPECT_EQ(ReceivedFrames(), std::vector<std::string>{GetParam().frame});
    EXPECT_EQ(Text(kIdSendLine), SendLine(GetParam()));
    EXPECT_EQ(Text(kIdReceiveLine).rfind("Function Code", 0), 0u)
        << "the reply echo: " << Text(kIdReceiveLine);

    Fault("badcrc:count=1");
    Press();
    EXPECT_EQ(Text(kIdReceiveLine), FailureLine(GetParam(), 2));
    EXPECT_TRUE(messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, MotionButtonTest,
    ::testing::Values(kHome, MotionCase{"Stop", kIdStop, 0, "", "01 06 07 d1 00 01 19 47", true},
                      MotionCase{"Position", kIdPosition, kIdTargetPos, "1000",
                                 "01 10 07 d2 00 02 04 00 00 03 e8 59 a4", false},
                      kForward,
                      MotionCase{"Reverse", kIdReverse, kIdMoveSteps, "500",
                                 "01 10 07 d6 00 02 04 00 00 01 f4 58 fe", false},
                      MotionCase{"ChangeSpeed", kIdChangeSpeed, kIdNewRpm, "12.34",
                                 "01 10 07 da 00 02 04 41 45 70 a4 79 2e", true}),
    [](const ::testing::TestParamInfo<MotionCase> &param) { return std::string(param.param.name); });

// A silent drive: the request's time-out, the pause, then status 1 in the button's form.
class SilentMotionTest : public MotionButtonTest {};

TEST_P(SilentMotionTest, ReportsNoReply) {
    OpenOnSimulator();
    Fault("silent");
    Press();
    EXPECT_EQ(Text(kIdReceiveLine), FailureLine(GetParam(), 1));
    EXPECT_EQ(SimRequests(), 1) << "no retry";
    EXPECT_TRUE(messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Buttons, SilentMotionTest, ::testing::Values(kHome, kForward),
                         [](const ::testing::TestParamInfo<MotionCase> &param) {
                             return std::string(param.param.name);
                         });

// The window takes the slave address from box 1003 by the integer rule, low 8 bits: 261 is slave 5.
TEST_F(DriveWindowTest, AddressBoxTextGivesTheSlaveByItsLow8Bits) {
    OpenOnSimulator({"--slave", "5"});
    Type(kIdCommAddr, "261");
    Click(kIdHome);
    EXPECT_EQ(ReceivedFrames(), std::vector<std::string>{"05 06 07 d0 00 01 49 03"});
    EXPECT_EQ(Text(kIdReceiveLine), "Function Code06[8]: 05 06 07 d0 00 01 49 03");
}

} // namespace
} // namespace vexlor::app::test

// No stale reply in the window: a late reply or trailing bytes of one exchange are dropped before the
// next request, so they never pass for its reply. The window runs on a scripted drive peer that answers
// late or adds bytes, request by request.
#include "app/main_dialog_ids.h"
#include "tests/app_drive/drive_window_fixture.h"
#include "tests/support/drive_peer.h"

namespace vexlor::app::test {
namespace {

class StaleReplyWindowTest : public DriveWindowTest {
  protected:
    void OpenOnPeer() {
        peer.AddDrive(1);
        Start();
        Type(kIdPortCombo, peer.devicePath());
        Click(kIdOpenClose);
        ASSERT_GE(dialog->m_nPortSlot, 0) << "the window did not open " << peer.devicePath();
    }
    // The peer's fault for the request with this index; every other request is answered at once.
    void FaultOn(int index, vexlor::test::PeerFault fault) {
        peer.SetFault([index, fault](const vexlor::test::PeerRequest &r) {
            return r.index == index ? fault : vexlor::test::PeerFault{};
        });
    }

    vexlor::test::DrivePeer peer;
};

// The stop command's echo comes after the 1240 ms the write waits, during the 200 ms pause behind it.
// It used to stay in the queue: every poll then read it before its own reply (status 2) and left as
// many bytes behind for the next, so the run state froze until a parameter read purged the line.
TEST_F(StaleReplyWindowTest, ALateMotionReplyDoesNotSpoilThePolls) {
    ASSERT_NO_FATAL_FAILURE(OpenOnPeer());
    vexlor::test::PeerFault late;
    late.delayMs = 1300;
    FaultOn(0, late);
    Click(kIdStop);
    EXPECT_EQ(Text(kIdReceiveLine), "1  1[length < 3]  2[LRC] 3[length  erro]");
    Click(kIdPolling);
    ASSERT_TRUE(WaitFor([&] { return Text(kIdStateLine) == "State:Idle[000]"; }, 4000))
        << Text(kIdReceiveLine);
    EXPECT_EQ(Text(kIdReceiveLine).rfind("返回03[21]: 01 03 10", 0), 0u) << Text(kIdReceiveLine);
}

// Block 1 is answered with five bytes too many. They used to open block 2's reply (status 2) and push
// the same shift into blocks 3 and 4.
TEST_F(StaleReplyWindowTest, TrailingBytesOfOneBlockDoNotSpoilTheNext) {
    ASSERT_NO_FATAL_FAILURE(OpenOnPeer());
    vexlor::test::PeerFault extra;
    extra.trailing = {0x01, 0x03, 0x08, 0x00, 0x01};
    FaultOn(0, extra);
    Click(kIdReadParams);
    EXPECT_EQ(Text(kIdHomeMaxSteps), "200000");
    EXPECT_EQ(Text(kIdDropRatio), "70");
    EXPECT_EQ(Text(kIdHomeRpm), "60.0");
    EXPECT_EQ(Text(kIdRunRpm), "120.0");
    EXPECT_EQ(Text(kIdReceiveLine).rfind("返回03[13]: 01 03 08 42 70", 0), 0u) << Text(kIdReceiveLine);
}

} // namespace
} // namespace vexlor::app::test

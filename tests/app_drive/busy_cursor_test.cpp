// The wait cursor: up while a drive handler blocks, normal over the message boxes it shows, gone on
// every way out. The handlers run on a hung-up line, where each write fails at once and the
// write-error notifier (replaced here) looks at the cursor from inside the handler.
#include "app/main_dialog_ids.h"
#include "app/main_dialog_form.h"
#include "serial/port_table.h"
#include "tests/app_drive/drive_window_fixture.h"
#include "tests/support/pty_pair.h"
#include "ui/busy_cursor.h"

namespace vexlor::app::test {
namespace {

struct BusyCase {
    const char *name;
    int button;
};

class BusyCursorTest : public DriveWindowTest, public ::testing::WithParamInterface<BusyCase> {
  protected:
    void TearDown() override {
        SetWriteErrorNotifier({});
        DriveWindowTest::TearDown();
    }
};

TEST_P(BusyCursorTest, ShownWhileTheHandlerBlocksAndRestoredAfter) {
    vexlor::test::PtyPair pty;
    ASSERT_NO_FATAL_FAILURE(OpenOnHungUpLine(pty));
    Click(kIdReadParams); // enables the save button
    ASSERT_TRUE(Enabled(kIdSaveParams));
    // The read got nothing: every field gets a text the save takes, so that it comes to its writes.
    for (const FieldBinding &b : kFieldBindings)
        Type(b.controlId, FieldOf(b.field).accepts == IsAcceptedDriveBaud ? "9600" : "1");

    std::vector<bool> busyAtWrite;
    SetWriteErrorNotifier([&](const std::string &) { busyAtWrite.push_back(ui::IsBusyCursorShown()); });
    messages.clear();
    busyInMessage.clear();
    Click(GetParam().button);
    ASSERT_FALSE(busyAtWrite.empty()) << "the handler sent nothing";
    EXPECT_EQ(busyAtWrite, std::vector<bool>(busyAtWrite.size(), true));
    EXPECT_EQ(busyInMessage, std::vector<bool>(messages.size(), false))
        << "a message box showed the wait cursor";
    EXPECT_FALSE(ui::IsBusyCursorShown());
}

INSTANTIATE_TEST_SUITE_P(Handlers, BusyCursorTest,
                         ::testing::Values(BusyCase{"Read", kIdReadParams}, BusyCase{"Save", kIdSaveParams},
                                           BusyCase{"Defaults", kIdLoadDefaults}, BusyCase{"Home", kIdHome},
                                           BusyCase{"Stop", kIdStop}, BusyCase{"Position", kIdPosition},
                                           BusyCase{"Forward", kIdForward}, BusyCase{"Reverse", kIdReverse},
                                           BusyCase{"ChangeSpeed", kIdChangeSpeed}),
                         [](const ::testing::TestParamInfo<BusyCase> &param) {
                             return std::string(param.param.name);
                         });

// A poll of a drive that answers is short and keeps the cursor still; after a poll without a good
// reply the next one may hold the window for the whole time-out and shows the wait cursor.
using PollCursorTest = DriveWindowTest;

TEST_F(PollCursorTest, ShownAfterAFailedPoll) {
    vexlor::test::PtyPair pty;
    ASSERT_NO_FATAL_FAILURE(OpenOnHungUpLine(pty));
    std::vector<bool> busyAtWrite;
    SetWriteErrorNotifier([&](const std::string &) { busyAtWrite.push_back(ui::IsBusyCursorShown()); });
    for (int poll = 0; poll < 2; ++poll) {
        Click(kIdPolling);
        ASSERT_TRUE(WaitFor([&] { return !Checked(kIdPolling); })) << "poll " << poll;
    }
    SetWriteErrorNotifier({});
    EXPECT_EQ(busyAtWrite, (std::vector<bool>{false, true}));
    EXPECT_FALSE(ui::IsBusyCursorShown());
}

TEST(CursorScopes, NestAndRestore) {
    EXPECT_FALSE(ui::IsBusyCursorShown());
    {
        const ui::BusyCursor busy;
        EXPECT_TRUE(ui::IsBusyCursorShown());
        {
            const ui::NormalCursor normal;
            EXPECT_FALSE(ui::IsBusyCursorShown());
            const ui::BusyCursor inner; // a poll inside a message box
            EXPECT_TRUE(ui::IsBusyCursorShown());
        }
        EXPECT_TRUE(ui::IsBusyCursorShown());
    }
    EXPECT_FALSE(ui::IsBusyCursorShown());
    const ui::NormalCursor alone; // without a wait cursor it changes nothing
    EXPECT_FALSE(ui::IsBusyCursorShown());
}

} // namespace
} // namespace vexlor::app::test

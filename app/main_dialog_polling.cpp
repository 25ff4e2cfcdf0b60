// Timer 3041 and the status poll: while check box 1033 "查询运行参数" is checked, every tick reads the
// drive's status block into labels 1023, 1024, 1022 and 1040.
#include "app/dialog_reporter.h"
#include "app/main_dialog.h"
#include "app/main_dialog_ids.h"
#include "drive/drive_status.h"
#include "ui/busy_cursor.h"

#include <optional>

namespace vexlor::app {

// Ticks that fall due while the thread is busy are merged by the window layer. A tick can reach this
// window during a poll only from the loop of a write-error box inside that poll; m_bPolling turns it
// away. A tick during another handler's message box polls.
void CMyVexlorToolDlg::OnTimer(int timerId) {
    if (timerId != kStatusTimerId) {
        ui::Dialog::OnTimer(timerId);
        return;
    }
    if (IsDlgButtonChecked(kIdPolling) != ui::kChecked || m_bPolling)
        return;
    m_bPolling = true;
    if (PollDriveStatus() == kStatusNotSent)
        CheckDlgButton(kIdPolling, ui::kUnchecked); // no port to send on: polling ends until re-checked
    m_bPolling = false;
}

TransactionStatus CMyVexlorToolDlg::PollDriveStatus() {
    // A drive that answers keeps a poll to a few tens of ms twice a second, too short for a cursor
    // change that would only flicker. After a poll without a good reply the next one is likely to
    // hold the window for the whole time-out: that one shows the wait cursor.
    std::optional<ui::BusyCursor> busy;
    if (m_bLastPollFailed)
        busy.emplace();
    UpdateData(true);
    DialogReporter reporter(*this, kIdReceiveLine);
    const DriveStatusPoll poll = vexlor::PollDriveStatus(MakeDriveTarget(), reporter);
    m_bLastPollFailed = !poll.exchange.ok();
    if (poll.values)
        m_wndTrend.AddPoll(TrendClock::now(), *poll.values);
    if (poll.texts) {
        SetDlgItemText(kIdCurPosLine, poll.texts->currentPos);
        SetDlgItemText(kIdObjectPosLine, poll.texts->objectPos);
        SetDlgItemText(kIdStateLine, poll.texts->runState);
        SetDlgItemText(kIdObjectRpmLine, poll.texts->objectRpm);
    }
    return poll.exchange.status;
}

} // namespace vexlor::app

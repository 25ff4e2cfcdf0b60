#pragma once
// The traffic window ("通信监视" / "Traffic"), not modal: every frame that the main window and the
// debug console send or receive, with a millisecond time stamp, direction, hex bytes and a summary that
// names the drive's registers in the window's language (app/traffic_summary.h; the plain summary of
// vexlorctl --log where a frame does not read so); no reply and CRC failures are rows of their own, in
// red. The list keeps its selection and place while rows arrive; Ctrl+C copies the selected rows. The last 10 000
// rows; Pause, Clear, Save (in the --log format). The frames come from a traffic tap on the serial
// backend seam, installed when the main window starts (or at the first opening) and kept for the rest
// of the run, so the transactions are unchanged and frames are kept while the window is closed.

#include "app/monitor_window_common.h"
#include "app/traffic_rows.h"
#include "modbus/traffic_tap.h"

#include <memory>

namespace vexlor::app {

namespace traffic_ids {
constexpr int kList = 1200;
constexpr int kPause = 1201;
constexpr int kClear = 1202;
constexpr int kSave = 1203;
constexpr int kStatus = 1204;
constexpr int kRefreshTimer = 1;
constexpr int kRefreshMs = 100;
} // namespace traffic_ids

// The list's columns.
enum TrafficColumn { kTimeColumn, kDirectionColumn, kBytesColumn, kSummaryColumn };

const ui::DialogTemplate &TrafficTemplate();

class CTrafficWnd : public MonitorWindow {
  public:
    CTrafficWnd();
    ~CTrafficWnd() override;

    // Installs the tap on the serial seam (once; nothing when it is there).
    void StartRecording();
    // StartRecording, then builds and shows the window.
    void Open();

    void OnBnClickedPause();
    void OnBnClickedClear();
    void OnBnClickedSave();

    // Takes the pending replies from the tap and shows the rows that came since the last refresh.
    void Refresh();
    // While drives talk on threads of their own (a list save), a reply pending in the tap may still be
    // on its way: Refresh then shows the rows that came and leaves the pending replies to the tap.
    void SetLineOnOtherThreads(bool onOtherThreads) { m_lineOnOtherThreads = onOtherThreads; }

    const TrafficRows &Rows() const { return m_rows; }
    std::string CellText(int row, int column) const;

    // The language shown has changed: the window shows it (when it is open).
    void RefreshLanguage();

  protected:
    bool OnInitDialog() override;
    void OnTimer(int timerId) override;

  private:
    void SetUpList();
    void ShowState();
    TrafficRows m_rows;
    std::unique_ptr<TrafficTap> m_tap;
    LineBackend *m_wrapped = nullptr; // the backend the tap stands in front of
    std::size_t m_shownGeneration = static_cast<std::size_t>(-1);
    std::size_t m_shownRows = 0; // rows the list showed at the last refresh
    bool m_lineOnOtherThreads = false;
};

} // namespace vexlor::app

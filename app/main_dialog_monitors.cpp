// The windows beyond the described ones, reached from the main window's context menu: the trend of the
// status polls, the traffic monitor and the port table. None of them is modal.
#include "app/main_dialog.h"

namespace vexlor::app {

void CMyVexlorToolDlg::OnTrend() {
    m_wndTrend.Open();
}

void CMyVexlorToolDlg::OnTraffic() {
    m_wndTraffic.Open();
}

} // namespace vexlor::app

// The hooks of the context menu for what is still to come: the Ports window, and the news that the
// shown language has changed (the windows beyond the described ones show it too).
#include "app/main_dialog.h"

namespace vexlor::app {

void CMyVexlorToolDlg::OnPorts() {}

void CMyVexlorToolDlg::OnLanguageShown() {
    m_wndTrend.RefreshLanguage();
    m_wndTraffic.RefreshLanguage();
}

} // namespace vexlor::app

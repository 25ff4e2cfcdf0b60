// The hooks of the context menu: the Ports window, and the news that the shown language has changed
// (the windows beyond the described ones show it too).
#include "app/main_dialog.h"

namespace vexlor::app {

void CMyVexlorToolDlg::OnPorts() {
    m_wndPorts.Open();
}

void CMyVexlorToolDlg::OnLanguageShown() {
    m_wndTrend.RefreshLanguage();
    m_wndTraffic.RefreshLanguage();
    m_wndPorts.RefreshLanguage();
}

} // namespace vexlor::app

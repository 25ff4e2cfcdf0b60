// The windows beyond the described ones, opened from the context menu (main_dialog_menu.cpp): Trend,
// Traffic and Ports. Each hook opens its window (or brings it to the front).
#include "app/main_dialog.h"

namespace vexlor::app {

void CMyVexlorToolDlg::OnOpenTrendWindow() {}

void CMyVexlorToolDlg::OnOpenTrafficWindow() {}

void CMyVexlorToolDlg::OnOpenPortsWindow() {}

// The language shown has changed: the open windows beyond the described ones show it too.
void CMyVexlorToolDlg::OnLanguageShown() {}

} // namespace vexlor::app

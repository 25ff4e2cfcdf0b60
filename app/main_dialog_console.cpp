// Button 1048 "发送Modbus指令->": the debug console.
#include "app/main_dialog.h"

namespace vexlor::app {

// Takes the form into the members and runs the console modally on this window's port slot. The console
// keeps its texts between openings; its result is of no interest.
void CMyVexlorToolDlg::OnBnClickedSendModbusCmd() {
    UpdateData(true);
    static_cast<void>(m_dlgDebug.DoModal());
}

} // namespace vexlor::app

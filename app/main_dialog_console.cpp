// Button 1048 "发送Modbus指令->": the debug console.
#include "app/main_dialog.h"

namespace vexlor::app {

// Takes the form into the members and runs the console modally on this window's port slot.
void CMyVexlorToolDlg::OnBnClickedSendModbusCmd() {}

} // namespace vexlor::app

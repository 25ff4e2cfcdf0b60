// The drive's work: parameter read, save and defaults, the motion commands and the status poll.
// Each handler takes the form's texts (UpdateData(true)), builds the line with MakeModbusLine() and
// calls the window-free procedure of drive/.
#include "app/main_dialog.h"

namespace vexlor::app {

// Button 1002 "读取参数": reads the configuration registers into the form.
void CMyVexlorToolDlg::OnBnClickedReadParams() {}

// Button 1019 "保存参数": writes the form to the drive, which stores it in its flash.
void CMyVexlorToolDlg::OnBnClickedSaveParams() {}

// Button 1047 "导入默认参数": has the drive load its default set.
void CMyVexlorToolDlg::OnBnClickedLoadDefaults() {}

// Button 1025 "找零": searches the zero switch.
void CMyVexlorToolDlg::OnBnClickedHome() {}

// Button 1026 "停止".
void CMyVexlorToolDlg::OnBnClickedStop() {}

// Button 1027 "定位": moves to the target in box 1028.
void CMyVexlorToolDlg::OnBnClickedPosition() {}

// Button 1029 "正传": runs forward by the amount in box 1031.
void CMyVexlorToolDlg::OnBnClickedForward() {}

// Button 1030 "反转": runs backward by the amount in box 1031.
void CMyVexlorToolDlg::OnBnClickedReverse() {}

// Button 1034 "变速Rpm": the running motor takes the speed in box 1035.
void CMyVexlorToolDlg::OnBnClickedChangeSpeed() {}

// Timer 3041 (500 ms while a port is open): polls the run state while check box 1033 is checked and
// no other poll runs (m_bPolling).
void CMyVexlorToolDlg::OnTimer(int timerId) {
    ui::Dialog::OnTimer(timerId);
}

} // namespace vexlor::app

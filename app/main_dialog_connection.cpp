// Button 1000: opens and closes the port of the connection row.
#include "app/main_dialog.h"
#include "app/main_dialog_ids.h"
#include "app/port_settings.h"
#include "common/text_number.h"
#include "serial/port_table.h"
#include "serial/port_text.h"
#include "ui/message_box.h"

namespace vexlor::app {

const char *const kOpenCaption = "打开";
const char *const kCloseCaption = "关闭";
const char *const kPortOpenFailedText = "Port open failed!";

void CMyVexlorToolDlg::OnBnClickedOpenClose() {
    const std::string portText = GetDlgItemText(kIdPortCombo);
    const std::string caption = GetDlgItemText(kIdOpenClose);
    const int baudRate = ParseInt(GetDlgItemText(kIdBaudCombo));

    if (caption == kOpenCaption) {
        // COMn, or a typed device path or network line (serial/port_text.h).
        m_nPortSlot = OpenPortByText(portText, baudRate, this);
        if (m_nPortSlot < 0) {
            ui::MessageBox(kPortOpenFailedText);
            return;
        }
        SetDlgItemText(kIdOpenClose, kCloseCaption);
        EnableDlgItem(kIdPortCombo, false);
        EnableDlgItem(kIdBaudCombo, false);
        EnableDlgItem(kIdSaveParams, false);
        EnableDlgItem(kIdReadParams, true);
        EnableDlgItem(kIdLoadDefaults, true);
        SavePortSettings();
        SetTimer(kStatusTimerId, kStatusTimerPeriodMs);
        return;
    }

    if (m_nPortSlot != -1) {
        SetDlgItemText(kIdOpenClose, kOpenCaption);
        EnableDlgItem(kIdPortCombo, true);
        EnableDlgItem(kIdBaudCombo, true);
        ClosePort(m_nPortSlot);
    }
    KillTimer(kStatusTimerId);
}

} // namespace vexlor::app

// The connection row: button 1000 opens and closes the port; the port and baud-rate choice is
// remembered in config.ini (read at start, written after each successful open).
#include "app/ini_file.h"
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

void CMyVexlorToolDlg::LoadPortSettings() {
    const std::string portText = IniReadString(kSettingsFile, kPortSection, kPortKey);
    if (portText.empty()) {
        IniWriteString(kSettingsFile, kPortSection, kPortKey, kDefaultPortText);
        return;
    }
    const std::optional<int> portIndex = PortIndexFromText(portText);
    if (!portIndex)
        return;                               // 0 or negative: the presets stay and the rate is not read
    ComboSetCurSel(kIdPortCombo, *portIndex); // past the list: no entry selected

    const std::string baudText = IniReadString(kSettingsFile, kBaudSection, kBaudKey);
    if (baudText.empty()) {
        IniWriteString(kSettingsFile, kBaudSection, kBaudKey, kDefaultBaudText);
        return;
    }
    if (const std::optional<int> baudIndex = BaudIndexFromText(baudText))
        ComboSetCurSel(kIdBaudCombo, *baudIndex);
}

void CMyVexlorToolDlg::SavePortSettings() {
    IniWriteString(kSettingsFile, kPortSection, kPortKey, PortTextFromIndex(ComboGetCurSel(kIdPortCombo)));
    // A rate typed into the box has no stored text: the file keeps the rate it had.
    if (const std::optional<std::string> baudText = BaudTextFromIndex(ComboGetCurSel(kIdBaudCombo)))
        IniWriteString(kSettingsFile, kBaudSection, kBaudKey, *baudText);
}

} // namespace vexlor::app

// The main window's side of the drives window (app/drives_window.h): the menu item that opens it, the
// port it borrows while it scans, and a drive of its table read into the form.
#include "app/main_dialog.h"
#include "app/main_dialog_ids.h"
#include "app/port_settings.h"
#include "common/text_number.h"

#include <string>

namespace vexlor::app {

const char *const kDrivesOnThisLineText = "本线路上的驱动器...";

void CMyVexlorToolDlg::OnDrivesOnThisLine() {
    m_wndDrives.Open();
}

std::string CMyVexlorToolDlg::PortText() const {
    return GetDlgItemText(kIdPortCombo);
}

bool CMyVexlorToolDlg::LendLine() {
    // Busy as during the drive's own work: the window takes no input but Stop, which waits.
    m_bWorking = true;
    SetBusy(true);
    const bool open = GetDlgItemText(kIdOpenClose) == kCloseCaption;
    if (open)
        OnBnClickedOpenClose(); // closes the port and the status timer, as the button does
    return open;
}

void CMyVexlorToolDlg::ReturnLine(bool wasOpen) {
    if (wasOpen && GetDlgItemText(kIdOpenClose) == kOpenCaption) {
        // The open enables read and defaults and disables the save until the next read; a save that
        // could be made before the loan can be made after it.
        const bool saveEnabled = IsDlgItemEnabled(kIdSaveParams);
        OnBnClickedOpenClose();
        if (GetDlgItemText(kIdOpenClose) == kCloseCaption)
            EnableDlgItem(kIdSaveParams, saveEnabled);
    }
    SetBusy(false);
    m_bWorking = false;
    if (m_bStopPending) {
        m_bStopPending = false;
        if (m_nPortSlot >= 0 && GetDlgItemText(kIdOpenClose) == kCloseCaption)
            SendStop();
    }
}

void CMyVexlorToolDlg::ReadDriveIntoForm(int address, int baud) {
    if (m_bWorking)
        return;
    SetDlgItemText(kIdCommAddr, std::to_string(address));
    const bool open = GetDlgItemText(kIdOpenClose) == kCloseCaption;
    if (open && ParseInt(GetDlgItemText(kIdBaudCombo)) != baud)
        OnBnClickedOpenClose(); // to be opened again at the drive's rate
    if (ParseInt(GetDlgItemText(kIdBaudCombo)) != baud) {
        int entry = -1;
        for (int i = 0; i < kBaudEntryCount; ++i)
            if (BaudEntryText(i) == std::to_string(baud))
                entry = i;
        if (entry >= 0)
            ComboSetCurSel(kIdBaudCombo, entry);
        else
            SetDlgItemText(kIdBaudCombo, std::to_string(baud)); // a rate of no entry, typed
    }
    if (GetDlgItemText(kIdOpenClose) == kOpenCaption) {
        OnBnClickedOpenClose();
        if (GetDlgItemText(kIdOpenClose) != kCloseCaption)
            return; // "Port open failed!" has been shown
    }
    // The read of button 1002 ends a running poll first and reads nothing: the poll pauses for this
    // read and goes on after it.
    const bool polling = IsDlgButtonChecked(kIdPolling) == ui::kChecked;
    CheckDlgButton(kIdPolling, ui::kUnchecked);
    OnBnClickedReadParams();
    if (polling)
        CheckDlgButton(kIdPolling, ui::kChecked);
}

} // namespace vexlor::app

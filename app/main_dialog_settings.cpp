// The port and baud-rate choice of the connection row, remembered in config.ini.
#include "app/ini_file.h"
#include "app/main_dialog.h"
#include "app/main_dialog_ids.h"
#include "app/port_settings.h"

namespace vexlor::app {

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

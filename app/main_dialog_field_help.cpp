// Tool tips of the main window and the hints given when a speed box takes the focus.
#include "app/field_help.h"
#include "app/main_dialog.h"
#include "app/main_dialog_ids.h"

namespace vexlor::app {

bool CMyVexlorToolDlg::OnToolTipNeedText(int controlId, const char *&text) {
    if (controlId == 0)
        return false;
    text = ToolTipTextFor(controlId);
    return true;
}

std::optional<std::string> CMyVexlorToolDlg::ToolTipText(int controlId) {
    const char *text = nullptr;
    if (!m_toolTipsOn || !OnToolTipNeedText(controlId, text) || text == nullptr)
        return std::nullopt;
    return std::string(text);
}

void CMyVexlorToolDlg::OnEnSetfocusRunRpm() {
    UpdateData(true);
}

void CMyVexlorToolDlg::OnEnSetfocusHomeRpm() {
    UpdateData(true);
    if (HomingFocusClearsSendLine(m_strIndexer, m_strHomeRpm))
        SetDlgItemText(kIdSendLine, "");
}

} // namespace vexlor::app

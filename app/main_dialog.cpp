#include "app/main_dialog.h"

#include "app/main_dialog_form.h"
#include "app/main_dialog_ids.h"
#include "app/main_dialog_template.h"
#include "app/port_settings.h"
#include "common/text_number.h"
#include "serial/port_table.h"
#include "ui/message_box.h"

namespace vexlor::app {

CMyVexlorToolDlg::CMyVexlorToolDlg() : ui::Dialog(MainDialogTemplate()) {
    m_hIcon = ui::LoadIcon(ui::kAppIconId);
    m_strCommAddr = "1";
    m_nIndexer = 0;
    m_nPortSlot = -1;
    DoDataExchange();

    using Self = CMyVexlorToolDlg;
    static const MessageEntry<Self> kMessages[] = {
        {kIdOpenClose, ui::Event::Click, &Self::OnBnClickedOpenClose},
        {kIdReadParams, ui::Event::Click, &Self::OnBnClickedReadParams},
        {kIdForward, ui::Event::Click, &Self::OnBnClickedForward},
        {kIdReverse, ui::Event::Click, &Self::OnBnClickedReverse},
        {kIdPosition, ui::Event::Click, &Self::OnBnClickedPosition},
        {kIdHome, ui::Event::Click, &Self::OnBnClickedHome},
        {kIdStop, ui::Event::Click, &Self::OnBnClickedStop},
        {kIdSaveParams, ui::Event::Click, &Self::OnBnClickedSaveParams},
        {kIdChangeSpeed, ui::Event::Click, &Self::OnBnClickedChangeSpeed},
        {kIdLoadDefaults, ui::Event::Click, &Self::OnBnClickedLoadDefaults},
        {kIdSendModbusCmd, ui::Event::Click, &Self::OnBnClickedSendModbusCmd},
        {kIdRunRpm, ui::Event::SetFocus, &Self::OnEnSetfocusRunRpm},
        {kIdHomeRpm, ui::Event::SetFocus, &Self::OnEnSetfocusHomeRpm},
    };
    SetMessageTable(this, kMessages);
    // Stop is taken at any time: F12 anywhere in the window, and while the drive's work holds the thread.
    SetFunctionKey(12, kIdStop);
    SetLiveWhileBusy(kIdStop);
    SetUpParameterFileKeys();
}

CMyVexlorToolDlg::~CMyVexlorToolDlg() {
    // The port and the timer are not closed here: both end with the window and the process.
    if (m_notifierInstalled)
        SetWriteErrorNotifier({});
}

void CMyVexlorToolDlg::DoDataExchange() {
    for (const FieldBinding &b : kFieldBindings)
        BindText(b.controlId, this->*b.member);
    for (const CommandBinding &b : kCommandBindings)
        BindText(b.controlId, this->*b.member);
}

void CMyVexlorToolDlg::FillPortList() {
    // Inserted at positions, so the list keeps numeric order although it has the sort style.
    for (int i = 0; i < kPortEntryCount; ++i)
        ComboInsertString(kIdPortCombo, i, PortEntryText(i));
    ComboSetCurSel(kIdPortCombo, kDefaultPortIndex);
}

void CMyVexlorToolDlg::FillBaudList() {
    for (int i = 0; i < kBaudEntryCount; ++i)
        ComboInsertString(kIdBaudCombo, i, BaudEntryText(i));
    ComboSetCurSel(kIdBaudCombo, kDefaultBaudIndex);
}

bool CMyVexlorToolDlg::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    ApplyDisplayLanguage();
    // The minimised window and the task bar show the window icon; the platform draws them.
    SetIcon(m_hIcon, true);
    SetIcon(m_hIcon, false);
    m_bPolling = false;
    FillPortList();
    FillBaudList();
    ResetPortTable();
    LoadPortSettings();
    m_toolTipsOn = true;
    InstallWriteErrorNotifier();
    // The traffic window shows the frames from the start, also those before its first opening.
    m_wndTraffic.StartRecording();
    return true;
}

void CMyVexlorToolDlg::InstallWriteErrorNotifier() {
    SetWriteErrorNotifier([](const std::string &text) { ui::MessageBox(text); });
    m_notifierInstalled = true;
}

void CMyVexlorToolDlg::ShowLineNow(int id, const std::string &text) {
    SetDlgItemText(id, text);
    RedrawDlgItem(id);
}

ModbusLine CMyVexlorToolDlg::MakeModbusLine() {
    ModbusLine line;
    line.slot = m_nPortSlot;
    // The echo lines show at once: a handler may hold the thread for seconds after a line has changed
    // (a silent drive), and only these controls are painted, so no timer or input is handled early.
    line.echo.sendLine = [this](const std::string &text) { ShowLineNow(kIdSendLine, text); };
    line.echo.receiveLine = [this](const std::string &text) { ShowLineNow(kIdReceiveLine, text); };
    return line;
}

DriveTarget CMyVexlorToolDlg::MakeDriveTarget() {
    return {MakeModbusLine(), ParseLow8(m_strCommAddr)};
}

// Button 1048 "发送Modbus指令->": takes the form into the members and runs the debug console modally
// on this window's port slot. The console keeps its texts between openings; its result is of no
// interest.
void CMyVexlorToolDlg::OnBnClickedSendModbusCmd() {
    UpdateData(true);
    static_cast<void>(m_dlgDebug.DoModal());
}

} // namespace vexlor::app

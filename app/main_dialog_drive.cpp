// The drive's work: parameter read, save and defaults, and the motion commands. Each handler takes the
// form's texts (UpdateData(true)), calls the window-free procedure of drive/ on this window's drive
// (MakeDriveTarget: its line and the address of box 1003) and shows what it reports. The status poll is in
// main_dialog_polling.cpp.
//
// Everything runs on the window thread with the procedures' blocking reads and pauses; the wait cursor
// is up meanwhile, and message boxes show the normal cursor while they wait for the operator.
#include "app/dialog_reporter.h"
#include "app/main_dialog.h"
#include "app/main_dialog_form.h"
#include "app/main_dialog_ids.h"
#include "drive/default_load.h"
#include "drive/motion_commands.h"
#include "drive/parameter_read.h"
#include "drive/parameter_save.h"
#include "ui/busy_cursor.h"
#include "ui/message_box.h"

namespace vexlor::app {
namespace {

const char *const kPauseScanText = "Pause Scan";

void EnableReadAndSave(CMyVexlorToolDlg &dialog, bool enable) {
    dialog.EnableDlgItem(kIdSaveParams, enable);
    dialog.EnableDlgItem(kIdReadParams, enable);
}

// Disabling the focused button passes the keyboard focus on to the next control, often an edit box,
// where Enter would end the program; the focus goes back to the button once it is enabled again.
class KeyboardFocus {
  public:
    explicit KeyboardFocus(const ui::Dialog &dialog) : id_(dialog.GetFocusedItemId()) {}
    void Restore(ui::Dialog &dialog) const {
        if (id_ != 0 && dialog.GetFocusedItemId() != id_ && dialog.IsDlgItemEnabled(id_))
            dialog.GotoDlgCtrl(id_);
    }

  private:
    int id_;
};

// The box whose text gives a command's value: 1028 for the position, 1031 for forward and reverse,
// 1035 for the speed (home and stop take none).
const std::string &ValueText(const CMyVexlorToolDlg &dialog, MotionCommand command) {
    switch (command) {
    case MotionCommand::kPosition:
        return dialog.m_strTargetPos;
    case MotionCommand::kChangeSpeed:
        return dialog.m_strNewRpm;
    default:
        return dialog.m_strMoveSteps;
    }
}

void RunMotion(CMyVexlorToolDlg &dialog, MotionCommand command) {
    const ui::BusyCursor busy;
    dialog.UpdateData(true);
    DialogReporter reporter(dialog, kIdReceiveLine);
    RealSleeper sleeper;
    RunMotionCommand(dialog.MakeDriveTarget(), MotionRequestOfText(command, ValueText(dialog, command)),
                     reporter, sleeper);
}

} // namespace

// Button 1002 "读取参数": reads the configuration registers into the form.
void CMyVexlorToolDlg::OnBnClickedReadParams() {
    ParameterForm form = TakeForm(*this);
    const KeyboardFocus focus(*this);
    EnableReadAndSave(*this, false);
    if (IsDlgButtonChecked(kIdPolling) == ui::kChecked) {
        // The poll and the read would share the line: the first click only ends the polling, the
        // timer keeps running and polls nothing while 1033 is unchecked.
        CheckDlgButton(kIdPolling, ui::kUnchecked);
        EnableDlgItem(kIdReadParams, true);
        focus.Restore(*this);
        ui::MessageBox(kPauseScanText);
        return;
    }
    {
        const ui::BusyCursor busy;
        DialogReporter reporter(*this, kIdReceiveLine);
        RegisterWords words;
        const ParameterReadResult result = ReadParameters(MakeDriveTarget(), form, reporter, &words);
        // A failed block leaves its controls as they were: its texts are unchanged in the form, and the
        // directly set controls are set only from a good block.
        ShowFormTexts(*this, form);
        if (result[0].ok()) {
            m_nIndexer = words.at(FieldOf(ParameterId::kIndexer).firstRegister);
            ShowWorkMode(*this, form.workMode);
        }
        if (result[2].ok())
            SetDlgItemText(kIdDropRangeLine, form.dropCurrentLabel);
    }
    EnableReadAndSave(*this, true);
    focus.Restore(*this);
    SetTimer(kStatusTimerId, kStatusTimerPeriodMs); // the polling period starts anew
}

// Button 1019 "保存参数": writes the form to the drive, which stores it in its flash.
void CMyVexlorToolDlg::OnBnClickedSaveParams() {
    const KeyboardFocus focus(*this);
    EnableReadAndSave(*this, false);
    {
        const ui::BusyCursor busy;
        const ParameterForm form = TakeForm(*this);
        DialogReporter reporter(*this, kIdReceiveLine);
        RealSleeper sleeper;
        const SaveResult result = SaveParameters(MakeDriveTarget(), form, reporter, sleeper);
        // Kept once the subdivision passed its check, even if its write failed.
        const int indexerStep = FieldOf(ParameterId::kIndexer).saveStep;
        if (SavePassedCheckOf(result, indexerStep))
            m_nIndexer = static_cast<int>(SaveStepValueOf(indexerStep, form).value);
    }
    EnableReadAndSave(*this, true); // every way out of the save
    focus.Restore(*this);
}

// Button 1047 "导入默认参数": has the drive load its default set. Silent: failed attempts show only
// their status lines.
void CMyVexlorToolDlg::OnBnClickedLoadDefaults() {
    const ui::BusyCursor busy;
    UpdateData(true);
    DialogReporter reporter(*this, kIdReceiveLine);
    RealSleeper sleeper;
    LoadDefaultParameters(MakeDriveTarget(), reporter, sleeper);
}

// Button 1025 "找零": searches the zero switch.
void CMyVexlorToolDlg::OnBnClickedHome() {
    RunMotion(*this, MotionCommand::kHome);
}

// Button 1026 "停止".
void CMyVexlorToolDlg::OnBnClickedStop() {
    RunMotion(*this, MotionCommand::kStop);
}

// Button 1027 "定位": moves to the target in box 1028.
void CMyVexlorToolDlg::OnBnClickedPosition() {
    RunMotion(*this, MotionCommand::kPosition);
}

// Button 1029 "正传": runs forward by the amount in box 1031.
void CMyVexlorToolDlg::OnBnClickedForward() {
    RunMotion(*this, MotionCommand::kForward);
}

// Button 1030 "反转": runs backward by the amount in box 1031.
void CMyVexlorToolDlg::OnBnClickedReverse() {
    RunMotion(*this, MotionCommand::kReverse);
}

// Button 1034 "变速Rpm": the running motor takes the speed in box 1035.
void CMyVexlorToolDlg::OnBnClickedChangeSpeed() {
    RunMotion(*this, MotionCommand::kChangeSpeed);
}

} // namespace vexlor::app

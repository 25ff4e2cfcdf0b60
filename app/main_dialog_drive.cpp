// The drive's work: parameter read, save and defaults, and the motion commands. Each handler takes the
// form's texts (UpdateData(true)), calls the window-free procedure of drive/ on this window's drive
// (MakeDriveTarget: its line and the address of box 1003) and shows what it reports. The status poll is in
// main_dialog_polling.cpp.
//
// Everything runs on the window thread with the procedures' blocking reads and pauses; the wait cursor
// is up meanwhile, and message boxes show the normal cursor while they wait for the operator. The work
// is a DriveWork: the window is busy, and every gap between two exchanges (the procedures' pauses, the
// read's blocks, the save's drain of the line) takes the window's input and sends a Stop asked for
// meanwhile, so a Stop is never lost behind a save or a silent drive.
#include "app/dialog_reporter.h"
#include "app/main_dialog.h"
#include "app/main_dialog_form.h"
#include "app/main_dialog_ids.h"
#include "commission/raw_words.h"
#include "common/text_number.h"
#include "drive/motion_commands.h"
#include "drive/parameter_read.h"
#include "drive/parameter_save.h"
#include "serial/port_table.h"
#include "ui/busy_cursor.h"
#include "ui/event_loop.h"
#include "ui/message_box.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>

namespace vexlor::app {

// The drive's work in a handler: the window is busy (only Stop is taken) while it lives. A Stop asked for
// during the last exchange is sent when the work ends. Nested work (a motion command inside a gap) is part
// of the outer one.
class DriveWork {
  public:
    explicit DriveWork(CMyVexlorToolDlg &dialog) : dialog_(dialog), outer_(!dialog.m_bWorking) {
        if (!outer_)
            return;
        dialog_.m_bWorking = true;
        dialog_.SetBusy(true);
    }
    ~DriveWork() {
        if (!outer_)
            return;
        dialog_.SetBusy(false);
        dialog_.m_bWorking = false;
        if (dialog_.m_bStopPending) {
            dialog_.m_bStopPending = false;
            dialog_.SendStop();
        }
    }
    DriveWork(const DriveWork &) = delete;
    DriveWork &operator=(const DriveWork &) = delete;

  private:
    CMyVexlorToolDlg &dialog_;
    bool outer_;
};

namespace {

using Clock = std::chrono::steady_clock;

// The reporter of the drive's work: the window's status line and message boxes, and its gaps.
class WorkReporter : public DialogReporter {
  public:
    explicit WorkReporter(CMyVexlorToolDlg &dialog)
        : DialogReporter(dialog, kIdReceiveLine), dialog_(dialog) {}
    void BetweenExchanges() override { dialog_.BetweenExchanges(); }

  private:
    CMyVexlorToolDlg &dialog_;
};

// The pauses of the work are gaps: the window takes its input every few tens of ms until the pause is
// over (a Stop sent meanwhile makes the pause no shorter).
class WorkSleeper : public Sleeper {
  public:
    explicit WorkSleeper(CMyVexlorToolDlg &dialog) : dialog_(dialog) {}
    void SleepMs(int ms) override {
        const Clock::time_point end = Clock::now() + std::chrono::milliseconds(std::max(ms, 0));
        for (;;) {
            dialog_.BetweenExchanges();
            const Clock::time_point now = Clock::now();
            if (now >= end)
                return;
            std::this_thread::sleep_for(std::min<Clock::duration>(end - now, std::chrono::milliseconds(20)));
        }
    }

  private:
    CMyVexlorToolDlg &dialog_;
};

// The save's drain of the line as DiscardReadBeforeSave does it (up to 100 bytes, at most 4 s on a quiet
// line, ending 30 ms after the last byte), taken in byte by byte so that it is a gap all along.
void DrainBeforeSave(CMyVexlorToolDlg &dialog, int slot) {
    constexpr int kBytes = 100;
    constexpr int kByteTimeMs = 30;
    constexpr int kTimeoutMs = 1000;
    constexpr int kSliceMs = 170;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(kByteTimeMs * kBytes + kTimeoutMs);
    int taken = 0;
    while (taken < kBytes) {
        dialog.BetweenExchanges();
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= kByteTimeMs)
            return;
        // Before the first byte: a slice of the wait; after it, the 30 ms after a byte ends the drain.
        const int timeoutMs =
            taken == 0 ? static_cast<int>(std::min<long long>(kSliceMs, left - kByteTimeMs)) : 0;
        const Clock::time_point asked = Clock::now();
        std::uint8_t byte = 0;
        if (ReadPort(slot, &byte, 1, timeoutMs) == 1) {
            ++taken;
            continue;
        }
        // No byte: after one, the line is quiet; a read that came back at once has no port to wait on.
        if (taken > 0 || Clock::now() - asked < std::chrono::milliseconds(kByteTimeMs / 2))
            return;
    }
}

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

// The words of the last read for every field whose text (or work mode) still shows them, so that a read
// and a save write back exactly the words read: a speed shown with one decimal, a percent, the high
// byte of the address, work-mode bits without a control. A field with a list check goes by its text,
// which shows its word exactly, so that the check still applies.
SaveValues ValuesToSave(const ParameterForm &form, const RegisterWords &readWords) {
    SaveValues values{ValuesOf(form)};
    UseRawWords(form, readWords, values);
    for (const ParameterField &f : kParameterFields) {
        if (!f.accepts)
            continue;
        values.values[f.id] = FieldValue(f, form);
        values.exact[static_cast<std::size_t>(f.id)] = false;
    }
    return values;
}

void RunMotion(CMyVexlorToolDlg &dialog, MotionCommand command) {
    const DriveWork work(dialog);
    const ui::BusyCursor busy;
    dialog.UpdateData(true);
    WorkReporter reporter(dialog);
    WorkSleeper sleeper(dialog);
    RunMotionCommand(dialog.MakeDriveTarget(), MotionRequestOfText(command, ValueText(dialog, command)),
                     reporter, sleeper);
}

} // namespace

void CMyVexlorToolDlg::BetweenExchanges() {
    if (!m_bWorking || m_bInGap)
        return;
    m_bInGap = true;
    ui::ProcessWaitingEvents();
    if (m_bStopPending) {
        m_bStopPending = false;
        SendStop();
    }
    m_bInGap = false;
}

// The stop as button 1026 sends it (echoed, its 200 ms pause, a failure in label 1004), to the slave of
// box 1003, without taking the other boxes into the members: the work in progress owns them.
void CMyVexlorToolDlg::SendStop() {
    const DriveTarget target{MakeModbusLine(), ParseLow8(GetDlgItemText(kIdCommAddr))};
    DialogReporter reporter(*this, kIdReceiveLine);
    RealSleeper sleeper;
    RunMotionCommand(target, MotionRequest{MotionCommand::kStop}, reporter, sleeper);
}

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
        const DriveWork work(*this);
        const ui::BusyCursor busy;
        WorkReporter reporter(*this);
        const ParameterRead read = ReadParameters(MakeDriveTarget(), reporter);
        DecodeWords(read.words, form);
        // A failed block leaves its controls as they were: its texts are unchanged in the form, and the
        // directly set controls are set only from a good block.
        ShowFormTexts(*this, form);
        for (const auto &[reg, word] : read.words)
            m_readWords[reg] = word;
        if (read.blocks[0].ok()) {
            m_nIndexer = read.words.at(FieldOf(ParameterId::kIndexer).firstRegister);
            ShowWorkMode(*this, form.workMode);
        }
        if (read.blocks[2].ok())
            SetDlgItemText(kIdDropRangeLine, form.dropCurrentLabel);
    }
    EnableReadAndSave(*this, true);
    focus.Restore(*this);
    SetTimer(kStatusTimerId, kStatusTimerPeriodMs); // the polling period starts anew
}

// The drive's parameters as a read finds them, for a comparison or a backup: the form is left alone.
ParameterRead CMyVexlorToolDlg::ReadDriveAsItIs() {
    const DriveWork work(*this);
    const ui::BusyCursor busy;
    WorkReporter reporter(*this);
    return ReadParameters(MakeDriveTarget(), reporter);
}

// Button 1019 "保存参数": writes the form to the drive, which stores it in its flash.
void CMyVexlorToolDlg::OnBnClickedSaveParams() {
    const KeyboardFocus focus(*this);
    EnableReadAndSave(*this, false);
    {
        const DriveWork work(*this);
        const ui::BusyCursor busy;
        const ParameterForm form = TakeForm(*this);
        WorkReporter reporter(*this);
        WorkSleeper sleeper(*this);
        const SaveValues values = ValuesToSave(form, m_readWords);
        if (BackUpBeforeSave(reporter)) { // with "Back up before saving" on; else true at once
            const SaveResult result = SaveForm(MakeDriveTarget(), form, values, reporter, sleeper,
                                               [this](int slot) { DrainBeforeSave(*this, slot); });
            // Kept once the subdivision passed its check, even if its write failed.
            const int indexerStep = FieldOf(ParameterId::kIndexer).saveStep;
            if (SavePassedCheckOf(result, indexerStep))
                m_nIndexer = static_cast<int>(values.values[ParameterId::kIndexer]);
        }
    }
    EnableReadAndSave(*this, true); // every way out of the save
    focus.Restore(*this);
}

// Button 1047 "导入默认参数": has the drive load its default set. Silent: failed attempts show only
// their status lines.
void CMyVexlorToolDlg::OnBnClickedLoadDefaults() {
    const DriveWork work(*this);
    const ui::BusyCursor busy;
    UpdateData(true);
    WorkReporter reporter(*this);
    WorkSleeper sleeper(*this);
    LoadDefaultParameters(MakeDriveTarget(), reporter, sleeper);
}

// Button 1025 "找零": searches the zero switch.
void CMyVexlorToolDlg::OnBnClickedHome() {
    RunMotion(*this, MotionCommand::kHome);
}

// Button 1026 "停止", and F12. During the drive's work it is kept for the next gap between two
// exchanges (BetweenExchanges), so the work cannot swallow it.
void CMyVexlorToolDlg::OnBnClickedStop() {
    if (m_bWorking) {
        m_bStopPending = true;
        return;
    }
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

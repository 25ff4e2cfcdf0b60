/*
 * Runs the table of drives on one serial line: it scans for them, saves parameters into the
 * selected ones and gives one of them a new address. These three jobs follow one path: check the
 * input, set m_working, borrow the line from the main window, open a port, work, close the port
 * and give the line back. The scan fills m_rows, and the later jobs take a drive's address and
 * rate from there. Window events are still taken during the work, so m_working turns away a second
 * job and m_cancelAsked carries a Cancel click to the running loop. Saves run on other threads and
 * report through a queue that the window's thread empties.
 */
#include "app/drives_window.h"

#include "app/dialog_reporter.h"
#include "app/display_language.h"
#include "app/main_dialog.h"
#include "app/main_dialog_form.h"
#include "app/parameter_file_actions.h"
#include "commission/backup.h"
#include "commission/readdress.h"
#include "commission/save_drain.h"
#include "commission/slave_address.h"
#include "drive/parameter_codec.h"
#include "serial/port_table.h"
#include "ui/event_loop.h"
#include "ui/list_view.h"
#include "ui/message_box.h"
#include "ui/progress_bar.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

namespace vexlor::app {

namespace {

namespace id = drives_ids;
using ui::ControlKind;
constexpr unsigned kTab = ui::style::kTabStop;
constexpr unsigned kEdit = ui::style::kBorder | ui::style::kAutoHScroll | kTab;

// A word always gives six characters, such as 6 giving "0x0006", so with the terminator it fits in
// the eight bytes.
std::string Hex16(std::uint16_t word) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(word));
    return text;
}

// The note of an answer in the window's language, a part for each fact.
std::string NoteText(const ScanAnswer &a) {
    const ScanNote note = NoteOf(a);
    std::vector<std::string> parts;
    // substr(4) drops "0x" and the two high digits, so exception code 2, formatted as "0x0002", is
    // shown as "02".
    if (note.exception)
        parts.push_back("异常 " + Hex16(a.probe.exceptionCode).substr(4));
    // The rate in the drive's register and the rate it answered at are shown side by side, as the
    // two can differ.
    if (note.baudDiffers)
        parts.push_back("波特率寄存器为 " + Unsigned16Text(a.probe.words[3]) + ", 回答于 " + std::to_string(a.baud));
    if (note.subdivisionRefused)
        parts.push_back("细分 " + Unsigned16Text(a.probe.words[1]) + " 不是 1 2 4 8 16 32 64 128 之一");
    std::string text;
    // Each part goes through InShownLanguage by itself, before joining, so the translation gets
    // one whole sentence at a time and not a mixture of up to three.
    for (const std::string &p : parts)
        text += (text.empty() ? "" : "; ") + InShownLanguage(p);
    return text;
}

} // namespace

// The text must stay in the form ParseScanPlan reads, because it is the starting content of the
// rates box and is parsed as typed input.
std::string DefaultScanRatesText() {
    std::string text;
    for (const int baud : kScanBaudRates)
        text += (text.empty() ? "" : ",") + std::to_string(baud);
    return text;
}

std::string DefaultScanAddressesText() {
    return std::to_string(kFirstDriveAddress) + "-" + std::to_string(kLastDriveAddress);
}

const ui::DialogTemplate &DrivesTemplate() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for the window that is constructed from it. The Cancel button starts disabled because
    // no work is running yet.
    static const ui::DialogTemplate dialog{
        1500,
        "本线路上的驱动器",
        480,
        214,
        "MS Shell Dlg",
        8,
        kMonitorFrames,
        {
            {id::kRatesLabel, ControlKind::Label, "扫描波特率", 4, 6, 44, 8, 0},
            {id::kRates, ControlKind::EditBox, "", 50, 4, 130, 12, kEdit},
            {id::kAddressesLabel, ControlKind::Label, "扫描地址", 190, 6, 40, 8, 0},
            {id::kAddresses, ControlKind::EditBox, "", 232, 4, 90, 12, kEdit},
            {id::kScan, ControlKind::PushButton, "扫描", 364, 3, 54, 14, kTab},
            {id::kCancelWork, ControlKind::PushButton, "取消", 422, 3, 54, 14, kTab | ui::style::kDisabled},
            {id::kProgress, ControlKind::ProgressBar, "", 4, 22, 226, 9, 0},
            {id::kProgressText, ControlKind::Label, "", 236, 22, 240, 8, 0},
            {id::kList, ControlKind::ListView, "", 4, 36, 472, 136, kTab | ui::style::kSunkenEdge},
            {id::kReadIntoMain, ControlKind::PushButton, "读入主窗口", 4, 177, 80, 14, kTab},
            {id::kSaveForm, ControlKind::PushButton, "保存主窗口参数到所选驱动器", 90, 177, 130, 14, kTab},
            {id::kSaveFile, ControlKind::PushButton, "保存文件到所选驱动器...", 226, 177, 110, 14, kTab},
            {id::kNewAddressLabel, ControlKind::Label, "新地址", 372, 180, 26, 8, 0},
            {id::kNewAddress, ControlKind::EditBox, "", 400, 178, 24, 12, kEdit},
            {id::kReaddress, ControlKind::PushButton, "改地址", 428, 177, 48, 14, kTab},
            {id::kStatus, ControlKind::Label, "", 4, 198, 416, 8, 0},
            {ui::kIdCancel, ControlKind::PushButton, "关闭", 426, 195, 50, 14, kTab},
        }};
    return dialog;
}

// The window keeps a reference to main, so main must outlive it. The handlers capture this and are
// tied to the control ids of the template.
CDrivesWnd::CDrivesWnd(CMyVexlorToolDlg &main) : MonitorWindow(DrivesTemplate()), m_main(main) {
    // A bound string and its box are separate copies: handlers that need what was typed call
    // UpdateData(true) before they read the member.
    BindText(id::kRates, m_strRates);
    BindText(id::kAddresses, m_strAddresses);
    AddMessage(id::kScan, ui::Event::Click, [this] { OnScan(); });
    AddMessage(id::kCancelWork, ui::Event::Click, [this] { OnCancelWork(); });
    AddMessage(id::kReadIntoMain, ui::Event::Click, [this] { OnReadIntoMain(); });
    AddMessage(id::kSaveForm, ui::Event::Click, [this] { OnSaveForm(); });
    AddMessage(id::kSaveFile, ui::Event::Click, [this] { OnSaveFile(); });
    AddMessage(id::kReaddress, ui::Event::Click, [this] { OnReaddress(); });
    BindText(id::kNewAddress, m_strNewAddress);
    // Cancel reaches the window while a scan or a save holds the thread (at the next probe or step).
    SetLiveWhileBusy(id::kCancelWork);
}

bool CDrivesWnd::OnInitDialog() {
    MonitorWindow::OnInitDialog(); // the rates and addresses into their boxes
    // The columns and the cell callback are set before the row count, so the list knows where to
    // get its text when rows appear.
    SetUpList();
    ShowRows();
    EnableControls();
    return true;
}

void CDrivesWnd::RefreshLanguage() {
    // The language can change before the window has been created; there are no controls to update
    // then.
    if (!IsWindowCreated())
        return;
    RefreshShownTexts();
    // The headings are given again and the rows shown again, because the note column is translated
    // when a cell is asked for and not when the row is stored.
    SetUpList();
    ShowRows();
}

std::string CDrivesWnd::CellText(int row, int column) const {
    // The list asks for cells by number through a callback, and m_rows is emptied at the start of
    // a scan, so a row that does not exist gives an empty text instead of an access past the end.
    if (row < 0 || static_cast<std::size_t>(row) >= m_rows.size())
        return {};
    const DriveRow &r = m_rows[static_cast<std::size_t>(row)];
    const ScanAnswer &a = r.answer;
    // The register words are shown only for an answer judged to be a drive; for other answers,
    // such as an exception, these columns show "-".
    const bool drive = a.probe.result == ProbeResult::kDrive;
    switch (column) {
    case kColumnAddress:
        return std::to_string(a.address);
    case kColumnBaud:
        return std::to_string(a.baud);
    case kColumnSubdivision:
        return drive ? Unsigned16Text(a.probe.words[1]) : "-";
    case kColumnWorkMode:
        return drive ? Hex16(a.probe.words[2]) : "-";
    case kColumnDriveBaud:
        return drive ? Unsigned16Text(a.probe.words[3]) : "-";
    case kColumnNote:
        return NoteText(a);
    case kColumnResult:
        return r.result;
    default:
        return {};
    }
}

// The order of the headings must match DrivesColumn, since CellText picks the value by column
// number: the third heading is column 2, kColumnSubdivision. A new column has to be added in both
// places and in CellText.
void CDrivesWnd::SetUpList() {
    ui::ListSetColumns(*this, id::kList,
                       {{"地址", 34},
                        {"波特率", 34},
                        {"细分", 50},
                        {"工作模式", 48},
                        {"波特率寄存器", 56},
                        {"备注", 152},
                        {"结果", 92}},
                       ui::ListRows{[this](int row, int column) { return CellText(row, column); }, {}});
}

// Only the number of rows is handed over; the texts stay in m_rows and are fetched through
// CellText. Call this after a change to m_rows, or the table goes on showing the old state.
void CDrivesWnd::ShowRows() {
    ui::ListSetRowCount(*this, id::kList, static_cast<int>(m_rows.size()), true);
}

// Derives the state of the controls from m_working and m_rows, so it has to be called again after
// either changes. Cancel is the reverse of the rest: enabled only during work.
void CDrivesWnd::EnableControls() {
    EnableDlgItem(id::kScan, !m_working);
    EnableDlgItem(id::kRates, !m_working);
    EnableDlgItem(id::kAddresses, !m_working);
    EnableDlgItem(id::kCancelWork, m_working);
    // The buttons that act on a drive also need at least one row; whether a row is selected is
    // checked later, in the handlers.
    EnableDlgItem(id::kReadIntoMain, !m_working && !m_rows.empty());
    EnableDlgItem(id::kSaveForm, !m_working && !m_rows.empty());
    EnableDlgItem(id::kSaveFile, !m_working && !m_rows.empty());
    EnableDlgItem(id::kReaddress, !m_working && !m_rows.empty());
    EnableDlgItem(id::kNewAddress, !m_working);
}

void CDrivesWnd::ShowStatus(const std::string &text) {
    SetDlgItemText(id::kStatus, text);
    RedrawDlgItem(id::kStatus);
}

int CDrivesWnd::OneSelectedRow() {
    const std::vector<int> selected = ui::ListSelectedRows(*this, id::kList);
    // Both no selection and several are refused here with the same message, so callers only test
    // for a negative number and return. A valid result is an index into m_rows.
    if (selected.size() != 1) {
        ui::MessageBox("请在表中选择一个驱动器。");
        return -1;
    }
    return selected.front();
}

// The scan's eye: the progress shown, the window's input taken before each probe (so Cancel is seen
// at the next probe), each drive in the table as it is found.
class DrivesScanWatcher : public ScanWatcher {
  public:
    // The class stands outside the unnamed namespaces on purpose of access: CDrivesWnd names
    // vexlor::app::DrivesScanWatcher as a friend, and a class of that name in an unnamed namespace
    // would be a different one without access to m_rows and m_cancelAsked.
    explicit DrivesScanWatcher(CDrivesWnd &window) : window_(window) {}
    bool BeforeProbe(const ScanProgress &p) override {
        // The total comes with the progress report, so the range is set with each probe rather
        // than once before the scan.
        ui::ProgressSetRange(window_, id::kProgress, p.total);
        ui::ProgressSetPos(window_, id::kProgress, p.done);
        window_.SetDlgItemText(id::kProgressText, std::to_string(p.baud) + " bit/s, 地址 " +
                                                      std::to_string(p.address) + ", 找到 " +
                                                      std::to_string(p.found));
        // A Cancel click is handled inside this call and sets m_cancelAsked. The flag is read
        // after it, so the click stops the probe about to start; reading it first would let one
        // more probe through.
        ui::ProcessWaitingEvents();
        return !window_.m_cancelAsked;
    }
    // Runs in the middle of OnScan and appends to m_rows, which can move the rows in memory, so no
    // reference to a row may be held across a scan.
    void Found(const ScanAnswer &answer) override {
        window_.m_rows.push_back({answer, {}});
        window_.ShowRows();
    }

  private:
    CDrivesWnd &window_;
};

namespace {

// The window's way to the line: the main window's port, opened afresh at each rate of the scan.
class DrivesLine : public ScanLineAccess {
  public:
    DrivesLine(std::string portText, const void *owner) : portText_(std::move(portText)), owner_(owner) {}
    // Closing here covers every way a scan can end, including one that leaves the port open at its
    // last rate.
    ~DrivesLine() override { Close(); }
    int Open(int baud) override {
        // The port of the previous rate is given up before the same port is opened at the next
        // one.
        Close();
        slot_ = OpenPortByText(portText_, baud, owner_);
        // Any negative result is reduced to -1, the one value that means no open slot in this
        // class.
        if (slot_ < 0)
            slot_ = -1;
        return slot_;
    }
    // May be called repeatedly: after the first close slot_ is -1, so the call from Open or the
    // destructor does not close the slot twice.
    void Close() override {
        if (slot_ >= 0)
            ClosePort(slot_);
        slot_ = -1;
    }
    const std::string &portText() const { return portText_; }

  private:
    std::string portText_;
    const void *owner_;
    int slot_ = -1;
};

// What the status line says when a scan has ended.
std::string EndText(const ScanOutcome &o, const std::string &portText) {
    // The three early ends return at once; a completed scan leaves the switch and gets one of two
    // texts, depending on whether anything answered.
    switch (o.end) {
    case ScanEnd::kStopped:
        return "已取消: " + std::to_string(o.done) + "/" + std::to_string(o.total) + " 次探测后, 找到 " +
               std::to_string(o.answers.size()) + " 个";
    case ScanEnd::kLineNotOpened:
        return "端口 " + portText + " 在 " + std::to_string(o.stoppedBaud) +
               " bit/s 打不开: 请检查端口是否存在, 是否被其他程序占用";
    case ScanEnd::kProbeNotSent:
        return "探测请求不能在 " + portText + " 上发送 (" + std::to_string(o.stoppedBaud) +
               " bit/s): 请检查端口和连接";
    case ScanEnd::kCompleted:
        break;
    }
    if (o.answers.empty())
        return "没有驱动器回答 (" + std::to_string(o.total) +
               " 次探测): 请检查驱动器的电源和接线 (A 和 B 接反?), 或扩大扫描的波特率和地址";
    return "扫描完毕: " + std::to_string(o.total) + " 次探测, 找到 " + std::to_string(o.answers.size()) + " 个";
}

} // namespace

void CDrivesWnd::OnScan() {
    // Clicks are still handled while events are taken during work, so each handler that starts
    // something tests m_working itself and does not rely on disabled buttons alone.
    if (m_working)
        return;
    if (m_main.IsDriveWorkRunning()) {
        ui::MessageBox("主窗口正在与驱动器通信, 请在它完成后再扫描。");
        return;
    }
    UpdateData(true);
    ScanPlanRefusal refusal;
    // The plan is parsed before the table is cleared and the line borrowed, so a typing error
    // costs the operator neither the earlier results nor the main window's connection.
    const std::optional<ScanPlan> plan = ParseScanPlan(m_strRates, m_strAddresses, 0, AddressRule{}, refusal);
    if (!plan) {
        if (refusal.fault == ScanPlanFault::kRates)
            ui::MessageBox("扫描波特率 \"" + m_strRates +
                           "\" 不能用: 请写 50 到 4000000 之间的波特率, 用逗号分开, 每个只写一次, 如 9600,19200。");
        else
            ui::MessageBox("扫描地址 \"" + m_strAddresses +
                           "\" 不能用: 请写 1 到 247 之间的地址, 用逗号和从小到大的范围, 每个只写一次, 如 1-8,12。");
        return;
    }
    const std::string portText = m_main.PortText();

    m_rows.clear();
    ShowRows();
    // m_working goes up before EnableControls, which reads it, and the focus moves to Cancel only
    // afterwards, because the button is disabled until then.
    m_working = true;
    // Reset for each job; a click left over from the previous one would otherwise stop this scan
    // before its first probe.
    m_cancelAsked = false;
    EnableControls();
    GotoDlgCtrl(id::kCancelWork);
    ShowStatus("");
    SetBusy(true);
    // The main window's port must be closed before the scan opens the same one. The returned value
    // tells ReturnLine whether it was open, so it has to be kept until the end.
    const bool mainWasOpen = m_main.LendLine();
    ScanOutcome outcome;
    {
        // The inner block ends the life of this object, and its destructor closes the port, before
        // ReturnLine lets the main window have the line again.
        DrivesLine line(portText, this);
        DrivesScanWatcher watcher(*this);
        outcome = ScanLine(*plan, line, watcher);
    }
    m_main.ReturnLine(mainWasOpen);
    SetBusy(false);
    m_working = false;
    // Puts the bar at the real end of the scan: after a Cancel at 40 of 200 probes it stays at 40
    // and is not filled up.
    ui::ProgressSetRange(*this, id::kProgress, outcome.total);
    ui::ProgressSetPos(*this, id::kProgress, outcome.done);
    SetDlgItemText(id::kProgressText, "");
    // Each part in the window's language, as the table's notes.
    std::string status = InShownLanguage(EndText(outcome, portText));
    // Added after whichever end text applies, as stray bytes can be worth knowing about after a
    // complete scan as well as a cancelled one.
    if (outcome.garbled > 0)
        status += "; " + InShownLanguage(std::to_string(outcome.garbled) +
                                         " 次探测收到不是正确回答的字节 (其他波特率, 干扰或另一个主站?)");
    ShowStatus(status);
    EnableControls();
    // The first drive is selected so that the buttons below the table can be used at once; with no
    // drive found, the focus goes to the button for another scan.
    if (!m_rows.empty()) {
        ui::ListSelectRows(*this, id::kList, {0});
        GotoDlgCtrl(id::kList);
    } else {
        GotoDlgCtrl(id::kScan);
    }
}

// Only raises a flag; the running job looks at it at its own next chance: before a probe, in the
// loop of a save, or during the wait for a readdressed drive.
void CDrivesWnd::OnCancelWork() {
    if (m_working)
        m_cancelAsked = true;
}

void CDrivesWnd::OnReadIntoMain() {
    if (m_working)
        return;
    const int row = OneSelectedRow();
    if (row < 0)
        return;
    const ScanAnswer &a = m_rows[static_cast<std::size_t>(row)].answer;
    // Passes the rate at which the drive answered, not the one in its baud register, since the
    // answer proves that the former works on this line now.
    m_main.ReadDriveIntoForm(a.address, a.baud);
}

namespace {

// The drives' reports, made on their threads, wait here for the window's thread.
class ReportQueue {
  public:
    // Called on the drives' threads; the task must hold copies of what it needs, because it runs
    // later on the window's thread.
    void Post(std::function<void()> task) {
        const std::lock_guard<std::mutex> lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    void Run() {
        // The tasks are moved out under the lock and run without it, so drives can go on posting
        // while the table is redrawn, and a task that posts does not lock the same mutex twice.
        // They run in the order they came.
        std::vector<std::function<void()>> tasks;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            tasks.swap(tasks_);
        }
        for (const auto &task : tasks)
            task();
    }

  private:
    std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
};

// One drive's reports, as its row shows them: the step in progress while the save runs, and a text the
// save refused. The save's messages end up in its result (DriveSaveResult::message), so none waits
// here for an OK while the drive holds the line.
class RowReporter : public DriveSaveReporter {
  public:
    // The queue is kept by reference and must outlive the reporter. The show function is copied
    // into each task, so a waiting task does not depend on the reporter still existing.
    RowReporter(ReportQueue &queue, std::function<void(std::string)> show)
        : queue_(queue), show_(std::move(show)) {}
    void ShowStatusLine(const std::string &) override {}
    void ShowMessage(const std::string &) override {}
    void ShowRefusedText(const ParameterField &field, const std::string &text) override {
        // The message is composed now, on the calling thread, because field and text are
        // references that need not be valid when the task runs.
        queue_.Post([show = show_, message = RefusedTextInWindow(field, text)] { show(message); });
    }
    void OnSaveStep(int number, int total, const std::string &) override {
        queue_.Post([show = show_, number, total] {
            show("步骤 " + std::to_string(number) + "/" + std::to_string(total));
        });
    }

  private:
    ReportQueue &queue_;
    std::function<void(std::string)> show_;
};

// A drive's result as its row shows it, in the window's language; shown is what the row showed last
// (a refused text's message).
std::string ResultText(const DriveSaveResult &r, const std::string &shown) {
    switch (r.outcome) {
    case DriveSaveOutcome::kSaved:
        // Only the file name of the backup is shown, without its folder, to fit the narrow result
        // column.
        if (!r.backup.path.empty())
            return InShownLanguage("已保存, 备份: " + std::filesystem::u8path(r.backup.path).filename().u8string());
        return InShownLanguage("已保存");
    case DriveSaveOutcome::kValueRefused:
        // A refused value may have been explained already through ShowRefusedText; with no message
        // in the result, that text in the row is kept.
        return r.message.empty() ? shown : InShownLanguage("未写入: 值不能保存") + " (" + r.message + ")";
    case DriveSaveOutcome::kStepFailed:
        return InShownLanguage("第 " + std::to_string(r.failedStep) + " 步失败, 以后的步骤未发送") +
               (r.message.empty() ? "" : " (" + r.message + ")");
    case DriveSaveOutcome::kBackupFailed:
        // Two different failures share this outcome: backup.read true means the drive was read but
        // the file could not be written, false means the drive gave no complete reading.
        return InShownLanguage(r.backup.read ? "未写入: 备份文件写不了" : "未写入: 驱动器没有回答备份的读取") +
               (r.backup.error.empty() ? "" : " (" + r.backup.error + ")");
    case DriveSaveOutcome::kStopped:
        if (r.stoppedBeforeStart)
            return InShownLanguage("已取消, 未发送");
        return InShownLanguage("已取消: " + std::to_string(r.stepsConfirmed) + " 步已确认, 未存入闪存");
    }
    return {};
}

} // namespace

void CDrivesWnd::OnSaveForm() {
    if (m_working)
        return;
    DriveSaveOrder order;
    order.form = TakeForm(m_main);
    // Without words read by the main window, order.registers is left as a new DriveSaveOrder has
    // it, and only the form is passed on.
    if (!m_main.ReadWords().empty())
        order.registers = m_main.ReadWords();
    SaveToSelected(order);
}

void CDrivesWnd::OnSaveFile() {
    if (m_working)
        return;
    // Asked before the file dialog, so nobody picks a file only to learn that no drive is
    // selected. SaveToSelected checks again, because OnSaveForm comes to it without this test.
    if (ui::ListSelectedRows(*this, id::kList).empty()) {
        ui::MessageBox("请在表中选择要保存的驱动器。");
        return;
    }
    const std::optional<std::string> path = ui::AskOpenFileName(*this, ParameterFileRequest(false));
    if (!path)
        return;
    // The folder is remembered as soon as a file is chosen, even if the file then turns out to be
    // unusable.
    RememberParameterFolder(*path);
    DriveSaveOrder order;
    ParameterFileInfo info;
    const std::vector<std::string> problems = ReadParameterFileAt(*path, ValueChecks::kSave, order.form, info);
    // One problem is enough to refuse the whole file: the problems are listed one to a line and no
    // drive is contacted.
    if (!problems.empty()) {
        std::string why;
        for (const std::string &p : problems)
            why += "\n" + p;
        ui::MessageBox("参数文件未保存到驱动器:" + why);
        return;
    }
    order.registers = info.registers;
    SaveToSelected(order);
}

void CDrivesWnd::SaveToSelected(const DriveSaveOrder &orderIn) {
    const std::vector<int> selected = ui::ListSelectedRows(*this, id::kList);
    if (selected.empty()) {
        ui::MessageBox("请在表中选择要保存的驱动器。");
        return;
    }
    if (m_main.IsDriveWorkRunning()) {
        ui::MessageBox("主窗口正在与驱动器通信, 请在它完成后再保存。");
        return;
    }
    // One line at one rate: the drives of a save talk at the same rate.
    const int baud = m_rows[static_cast<std::size_t>(selected.front())].answer.baud;
    std::vector<std::uint8_t> slaves;
    for (const int row : selected) {
        const ScanAnswer &a = m_rows[static_cast<std::size_t>(row)].answer;
        // Compared for every selected row before the line is borrowed, so a mixed selection, such
        // as 9600 and 19200, is refused with nothing sent.
        if (a.baud != baud) {
            ui::MessageBox("所选驱动器的波特率不同: 请只选择同一波特率的驱动器, 再保存。");
            return;
        }
        slaves.push_back(a.address);
    }
    // A copy, because the caller's order holds only the values and the settings of this particular
    // save are added here.
    DriveSaveOrder order = orderIn;
    order.keepAddress = true; // each drive keeps the address it answered at
    order.backUp = m_main.BackUpBeforeSaving();
    order.backupFolder = order.backUp ? BackupFolder() : std::string();
    const std::string portText = m_main.PortText();
    order.port = portText;
    // The shell's drain of a list save: what waits is dropped and the line heard quiet for a moment
    // (the main window's own save reads for 4 s on a quiet line, which each drive would cost).
    order.drain = [baud](int slot) { DrainBeforeSave(slot, baud, false); };

    m_working = true;
    m_cancelAsked = false;
    EnableControls();
    GotoDlgCtrl(id::kCancelWork);
    for (const int row : selected)
        m_rows[static_cast<std::size_t>(row)].result = "等待";
    ShowRows();
    ShowStatus("");
    SetBusy(true);
    const bool mainWasOpen = m_main.LendLine();
    const int slot = OpenPortByText(portText, baud, this);
    std::vector<DriveSaveResult> results;
    if (slot < 0) {
        ShowStatus(InShownLanguage("端口 " + portText + " 在 " + std::to_string(baud) +
                                   " bit/s 打不开: 请检查端口是否存在, 是否被其他程序占用"));
    } else {
        ModbusLine line;
        line.slot = slot;
        ReportQueue queue;
        // m_cancelAsked is a plain bool that belongs to the window's thread; this atomic passes it
        // on to the threads of the save.
        std::atomic<bool> stop{false};
        std::atomic<bool> done{false};
        // A failed write is told in the drive's result; a message box of another thread would not do.
        SetWriteErrorNotifier({});
        m_main.m_wndTraffic.SetLineOnOtherThreads(true);
        // SaveDrives blocks until all drives are finished, so it gets a thread and the window
        // stays responsive. The lambda refers to locals of this function, which is why join must
        // come before they go out of scope.
        std::thread worker([&] {
            results = SaveDrives(
                line, slaves, order,
                [&](std::uint8_t slave) {
                    // Finds the table row of a slave among the selected ones. The saved index
                    // stays right because m_working keeps OnScan from clearing or growing m_rows
                    // during the save.
                    std::size_t rowIndex = 0;
                    for (const int row : selected)
                        if (m_rows[static_cast<std::size_t>(row)].answer.address == slave)
                            rowIndex = static_cast<std::size_t>(row);
                    return std::make_unique<RowReporter>(queue, [this, rowIndex](std::string text) {
                        // Runs from queue.Run on the window's thread, although the reporter that
                        // posts it is called on a drive's thread.
                        m_rows[rowIndex].result = text; // the list shows it in the window's language
                        ShowRows();
                    });
                },
                [&stop] { return stop.load(); });
            // Set last, after results has been filled, as it ends the window's loop.
            done = true;
        });
        // Each turn takes window events for a short while, runs the waiting reports and passes on
        // a Cancel. After a Cancel the loop still goes round until the drives have come to their
        // stop, so the port is not closed under them.
        while (!done) {
            ui::ProcessEventsFor(20);
            queue.Run();
            if (m_cancelAsked)
                stop = true;
        }
        worker.join();
        // Reports posted after the loop's last Run are still waiting here. They must run before
        // the results are written below, or a late step text would be lost.
        queue.Run();
        // Undoes the two settings made for the save, after join, when no other thread uses the
        // line any more.
        m_main.m_wndTraffic.SetLineOnOtherThreads(false);
        m_main.InstallWriteErrorNotifier();
        ClosePort(slot);
    }
    m_main.ReturnLine(mainWasOpen);
    SetBusy(false);
    m_working = false;
    int saved = 0;
    // Results are matched to rows by slave address and not by position, and each kSaved outcome
    // adds one to the count.
    for (const DriveSaveResult &r : results)
        for (const int row : selected)
            if (m_rows[static_cast<std::size_t>(row)].answer.address == r.slave) {
                m_rows[static_cast<std::size_t>(row)].result = ResultText(r, m_rows[static_cast<std::size_t>(row)].result);
                saved += r.outcome == DriveSaveOutcome::kSaved;
            }
    ShowRows();
    // When the port did not open, the status line already says so and is left alone.
    if (slot >= 0) {
        // Everything selected that was not saved counts here, whatever the reason: with five
        // drives selected and three saved, it is two.
        const int notSaved = static_cast<int>(slaves.size()) - saved;
        ShowStatus(m_cancelAsked ? InShownLanguage("已取消: " + std::to_string(saved) + " 个已保存, " +
                                                   std::to_string(notSaved) + " 个未保存")
                                 : InShownLanguage("保存完毕: " + std::to_string(saved) + " 个已保存, " +
                                                   std::to_string(notSaved) + " 个未保存"));
    }
    EnableControls();
    GotoDlgCtrl(id::kList);
}

namespace {

// The readdress's reports: a failed attempt's status line and a failed step's message, kept for the
// window's status line and the row; the window's input is taken between two exchanges.
class ReaddressReporter : public Reporter {
  public:
    // A later text replaces an earlier one, so what remains at the end is the last report.
    void ShowStatusLine(const std::string &text) override { statusLine = text; }
    void ShowMessage(const std::string &text) override { message = text; }
    void BetweenExchanges() override { ui::ProcessWaitingEvents(); }
    std::string statusLine;
    std::string message;
};

// A pause with the window's input taken every few tens of ms.
class PumpingSleeper : public Sleeper {
  public:
    // Holds a reference to the flag and not its value, so a change made by an event during the
    // pause is seen by the running loop.
    explicit PumpingSleeper(const bool &stop) : stop_(stop) {}
    void SleepMs(int ms) override {
        // A negative time counts as zero. The steady clock keeps the pause right when the system
        // time is changed.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(ms, 0));
        while (!stop_ && std::chrono::steady_clock::now() < end)
            ui::ProcessEventsFor(20);
    }

  private:
    const bool &stop_;
};

// Why the check before a readdress wrote nothing, and what to do.
std::string RefusalText(ReaddressCheck check, int address, int newAddress) {
    const std::string a = std::to_string(address);
    const std::string n = std::to_string(newAddress);
    switch (check) {
    case ReaddressCheck::kNoDrive:
        return "地址 " + a + " 上没有驱动器回答, 什么也没写: 请检查线路, 或重新扫描";
    case ReaddressCheck::kDriveUnclear:
        return "地址 " + a + " 上的回答不是正确的回答, 什么也没写: 请检查波特率和线路";
    case ReaddressCheck::kTaken:
        return "地址 " + n + " 上已有设备回答, 什么也没写: 两个驱动器不能共用一个地址; 请选择另一个地址, "
                             "或把那个驱动器从线路上取下";
    case ReaddressCheck::kNotSent:
        return "请求写不到线路上, 什么也没写: 请检查端口";
    case ReaddressCheck::kSameAddress:
        return "新地址 " + n + " 就是驱动器现在的地址: 没有要改的";
    case ReaddressCheck::kReady:
        break;
    }
    return {};
}

} // namespace

void CDrivesWnd::OnReaddress() {
    if (m_working)
        return;
    const int row = OneSelectedRow();
    if (row < 0)
        return;
    UpdateData(true);
    std::string error;
    // An address that cannot be used is refused here, before the line is borrowed.
    const std::optional<std::uint8_t> newAddress = ParseSlaveAddress(m_strNewAddress, AddressRule{}, error);
    if (!newAddress) {
        ui::MessageBox("新地址 \"" + m_strNewAddress + "\" 不能用: 请写 1 到 247 之间的地址。");
        return;
    }
    const ScanAnswer &a = m_rows[static_cast<std::size_t>(row)].answer;
    const int address = a.address;
    const int baud = a.baud;
    if (*newAddress == address) {
        ui::MessageBox(RefusalText(ReaddressCheck::kSameAddress, address, *newAddress));
        return;
    }
    if (m_main.IsDriveWorkRunning()) {
        ui::MessageBox("主窗口正在与驱动器通信, 请在它完成后再改地址。");
        return;
    }
    const std::string portText = m_main.PortText();
    m_working = true;
    m_cancelAsked = false;
    EnableControls();
    ShowStatus("");
    SetBusy(true);
    const bool mainWasOpen = m_main.LendLine();
    const int slot = OpenPortByText(portText, baud, this);
    std::string refusal;
    bool stored = false;
    if (slot < 0) {
        refusal = "端口 " + portText + " 在 " + std::to_string(baud) +
                  " bit/s 打不开: 请检查端口是否存在, 是否被其他程序占用";
    } else {
        ModbusLine line;
        line.slot = slot;
        ReaddressReporter reporter;
        // This flag stays false, so Cancel does not cut short the pauses of the check and the two
        // writing steps. A click made then is still kept in m_cancelAsked and ends the later wait
        // for the drive.
        const bool never = false;
        PumpingSleeper sleeper(never);
        const ReaddressRun run = CheckAndWriteNewAddress({line, static_cast<std::uint8_t>(address)}, *newAddress,
                                                         reporter, sleeper);
        // Closed before the wait, in which each look opens the port for itself.
        ClosePort(slot);
        // Three ends are told apart: nothing written because the check refused, a step that
        // failed, and success. After a failure in step 2 the drive has the new address but has not
        // stored it, so the text differs from that of step 1.
        if (!run.written) {
            refusal = RefusalText(run.check, address, *newAddress);
        } else if (run.result.outcome == ReaddressOutcome::kStepFailed) {
            refusal = InShownLanguage(run.result.step == 1
                                          ? "第 1 步失败, 什么也没改"
                                          : "第 2 步失败: 新地址已写入但没有存入闪存, 驱动器重启后还是原来的地址") +
                      " (" + run.result.message + (reporter.statusLine.empty() ? "" : ", " + reporter.statusLine) + ")";
        } else {
            stored = true;
        }
    }
    if (!stored) {
        // The line is returned and the controls are released before the message box, so the main
        // window need not wait for the operator's OK.
        m_main.ReturnLine(mainWasOpen);
        SetBusy(false);
        m_working = false;
        m_rows[static_cast<std::size_t>(row)].result = InShownLanguage(refusal);
        ShowRows();
        ShowStatus(InShownLanguage(refusal));
        EnableControls();
        ui::MessageBox(InShownLanguage(refusal));
        return;
    }
    // Stored: the drive takes the new address after a restart, as the save's message says.
    m_rows[static_cast<std::size_t>(row)].result =
        "新地址 " + std::to_string(*newAddress) + " 已存入闪存, 驱动器重启后生效";
    ShowRows();
    // The line stays lent and m_working stays set through the wait, so the row number remains
    // valid and no other job can take the port.
    WaitForReaddressedDrive(row, *newAddress, baud, portText);
    m_main.ReturnLine(mainWasOpen);
    SetBusy(false);
    m_working = false;
    EnableControls();
}

void CDrivesWnd::WaitForReaddressedDrive(int row, std::uint8_t newAddress, int baud, const std::string &portText) {
    const std::string n = std::to_string(newAddress);
    ShowStatus(InShownLanguage("请现在重启驱动器 (断电再通电): 正在等待它在地址 " + n + " 回答, 取消停止等待"));
    const bool &cancel = m_cancelAsked;
    PumpingSleeper sleeper(cancel);
    AddressLook last;
    // Each look on a line opened for it alone: while the drive restarts, its adapter may be gone for a
    // moment or come back as another device.
    const WaitEnd end = WaitForDriveAt(
        newAddress,
        [&] {
            const int slot = OpenPortByText(portText, baud, this);
            // A port that cannot be opened is reported as a look that was not sent, instead of
            // being treated here as the end of the wait.
            if (slot < 0)
                return AddressLook{AddressState::kNotSent, 0, 0};
            const AddressLook look = LookAt(slot, newAddress);
            ClosePort(slot);
            // The port is closed again before the sleeper's pause, so no handle is kept to an
            // adapter that may vanish with the drive's power.
            return look;
        },
        [&cancel] { return cancel; }, m_readdressWaitMs, kReaddressLookEveryMs, sleeper, &last);
    // The reference is taken only after the wait, when no more events are handled in this
    // function.
    DriveRow &r = m_rows[static_cast<std::size_t>(row)];
    const std::string later = "驱动器已存入地址 " + n + ", 重启后请重新扫描确认";
    switch (end) {
    case WaitEnd::kFound:
        // The row is changed only once the drive has answered at the new address, so a following
        // read or save goes there. Both the answer's address and the first register word are set,
        // to keep the two in agreement. After a timeout or Cancel the row keeps the old address.
        r.answer.address = newAddress;
        r.answer.probe.words[0] = newAddress;
        r.result = "已改为地址 " + n;
        ShowStatus(InShownLanguage("驱动器在地址 " + n + " 回答: 地址已改好"));
        break;
    case WaitEnd::kTimedOut:
        // Whole seconds by integer division: the default 60000 ms is shown as 60.
        ShowStatus(InShownLanguage("驱动器在 " + std::to_string(m_readdressWaitMs / 1000) + " 秒内没有在地址 " + n +
                                   " 回答: " + later));
        break;
    case WaitEnd::kStopped:
        ShowStatus(InShownLanguage("已停止等待: " + later));
        break;
    }
    ShowRows();
}

} // namespace vexlor::app

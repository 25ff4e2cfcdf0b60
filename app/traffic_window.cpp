#include "app/traffic_window.h"

#include "app/display_language.h"
#include "app/traffic_summary.h"
#include "common/utc_text.h"
#include "ui/list_view.h"

namespace vexlor::app {
namespace {

using ui::ControlKind;
namespace id = traffic_ids;
constexpr unsigned kTab = ui::style::kTabStop;
constexpr ui::Colour kFailedColour{200, 0, 0};

} // namespace

const ui::DialogTemplate &TrafficTemplate() {
    static const ui::DialogTemplate dialog{
        1200,
        "通信监视",
        600,
        250,
        "MS Shell Dlg",
        8,
        kMonitorFrames,
        {
            {id::kList, ControlKind::ListView, "", 4, 4, 592, 222, kTab | ui::style::kSunkenEdge},
            {id::kPause, ControlKind::PushButton, "暂停", 4, 231, 50, 14, kTab},
            {id::kClear, ControlKind::PushButton, "清除", 58, 231, 50, 14, kTab},
            {id::kSave, ControlKind::PushButton, "保存…", 112, 231, 50, 14, kTab},
            {id::kStatus, ControlKind::Label, "", 168, 234, 370, 8, 0},
            {ui::kIdCancel, ControlKind::PushButton, "关闭", 546, 231, 50, 14, kTab},
        }};
    return dialog;
}

CTrafficWnd::CTrafficWnd() : MonitorWindow(TrafficTemplate()) {
    static const MessageEntry<CTrafficWnd> kMessages[] = {
        {id::kPause, ui::Event::Click, &CTrafficWnd::OnBnClickedPause},
        {id::kClear, ui::Event::Click, &CTrafficWnd::OnBnClickedClear},
        {id::kSave, ui::Event::Click, &CTrafficWnd::OnBnClickedSave},
    };
    SetMessageTable(this, kMessages);
}

CTrafficWnd::~CTrafficWnd() {
    DestroyWindow();
    // The tap goes with the window object; whatever it stood in front of takes over again.
    if (m_tap && &CurrentLineBackend() == m_tap.get())
        SetLineBackend(m_wrapped);
}

void CTrafficWnd::StartRecording() {
    if (m_tap)
        return;
    m_wrapped = &CurrentLineBackend();
    m_tap = std::make_unique<TrafficTap>(*m_wrapped, m_rows);
    SetLineBackend(m_tap.get());
}

void CTrafficWnd::Open() {
    StartRecording();
    MonitorWindow::Open();
}

void CTrafficWnd::SetUpList() {
    // The list shows the texts in the shown language (the layer translates captions and cells).
    ui::ListSetColumns(*this, id::kList, {{"时间", 56}, {"方向", 44}, {"数据", 236}, {"解码", 250}},
                       ui::ListRows{[this](int row, int column) { return CellText(row, column); },
                                    [this](int row) -> std::optional<ui::Colour> {
                                        if (row >= 0 && static_cast<std::size_t>(row) < m_rows.Size() &&
                                            m_rows.At(static_cast<std::size_t>(row)).event.failed)
                                            return kFailedColour;
                                        return std::nullopt;
                                    }});
    m_shownGeneration = static_cast<std::size_t>(-1);
    m_shownRows = 0;
    Refresh();
}

bool CTrafficWnd::OnInitDialog() {
    MonitorWindow::OnInitDialog();
    SetUpList();
    SetTimer(id::kRefreshTimer, id::kRefreshMs);
    return true;
}

void CTrafficWnd::OnTimer(int timerId) {
    if (timerId == id::kRefreshTimer)
        Refresh();
}

std::string CTrafficWnd::CellText(int row, int column) const {
    if (row < 0 || static_cast<std::size_t>(row) >= m_rows.Size())
        return {};
    const TrafficEvent &e = m_rows.At(static_cast<std::size_t>(row)).event;
    switch (column) {
    case kTimeColumn:
        return LocalClockMillis(e.when);
    case kDirectionColumn:
        return e.direction == TrafficDirection::Sent       ? "发送"
               : e.direction == TrafficDirection::Received ? "接收"
                                                           : "串口";
    case kBytesColumn:
        return e.direction == TrafficDirection::Note ? std::string() : TrafficBytesText(e.bytes).substr(1);
    case kSummaryColumn: {
        // The drive's terms where the frame reads so; else what the tap says of it (what went wrong).
        const TrafficEvent *request = row > 0 ? &m_rows.At(static_cast<std::size_t>(row) - 1).event : nullptr;
        const bool answers = request && request->direction == TrafficDirection::Sent;
        const std::string named =
            DriveSummary(e, answers ? &request->bytes : nullptr, ShownLanguage() == Language::English);
        return named.empty() ? e.summary : named;
    }
    default:
        return {};
    }
}

void CTrafficWnd::Refresh() {
    // On the window thread, between two handlers every exchange has ended, so a pending reply is
    // complete (or absent: "no reply"); not so while other threads have the line.
    if (m_tap && !m_lineOnOtherThreads)
        m_tap->Flush();
    m_rows.TakeWaiting();
    if (m_rows.Generation() == m_shownGeneration || !IsWindowCreated())
        return;
    // The rows that came since, and those the full ring dropped from the top meanwhile: the list keeps
    // the operator's selection and place, and follows the end only when it was at the end.
    const std::size_t added = m_shownGeneration == static_cast<std::size_t>(-1)
                                  ? m_rows.Size()
                                  : m_rows.Generation() - m_shownGeneration;
    const std::size_t removed = m_shownRows + added > m_rows.Size() ? m_shownRows + added - m_rows.Size() : 0;
    m_shownGeneration = m_rows.Generation();
    m_shownRows = m_rows.Size();
    ui::ListSetRowCount(*this, id::kList, static_cast<int>(m_rows.Size()), true, static_cast<int>(removed));
    ShowState();
}

void CTrafficWnd::ShowState() {
    std::string line = std::to_string(m_rows.Size()) + " 行";
    if (m_rows.Skipped() > 0)
        line += ", 暂停中未记录 " + std::to_string(m_rows.Skipped()) + " 帧";
    SetDlgItemText(id::kStatus, line);
}

void CTrafficWnd::RefreshLanguage() {
    if (!IsWindowCreated())
        return;
    RefreshShownTexts();
    SetUpList();
}

void CTrafficWnd::OnBnClickedPause() {
    m_rows.SetPaused(!m_rows.Paused());
    SetDlgItemText(id::kPause, m_rows.Paused() ? "继续" : "暂停");
    ShowState();
}

void CTrafficWnd::OnBnClickedClear() {
    m_rows.Clear();
    Refresh();
}

void CTrafficWnd::OnBnClickedSave() {
    Refresh();
    const std::string log = m_rows.LogText();
    ExportFile(
        *this, {"保存通信记录", "traffic.log", "Log (*.log *.txt)", "log"},
        [&log](const std::string &path, std::string &error) { return WriteTextFile(path, log, error); });
}

} // namespace vexlor::app

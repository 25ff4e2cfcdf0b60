#include "app/traffic_window.h"

#include "ui/list_view.h"

#include <cstdio>

namespace vexlor::app {
namespace {

using ui::ControlKind;
namespace id = traffic_ids;
namespace text = monitor_text;
constexpr unsigned kTab = ui::style::kTabStop;
constexpr ui::Colour kFailedColour{200, 0, 0};

ui::DialogTemplate MakeTemplate(MonitorLanguage l) {
    return ui::DialogTemplate{
        1200,
        text::kTrafficTitle.In(l),
        520,
        250,
        "MS Shell Dlg",
        8,
        kMonitorFrames,
        {
            {id::kList, ControlKind::ListView, "", 4, 4, 512, 222, kTab | ui::style::kSunkenEdge},
            {id::kPause, ControlKind::PushButton, text::kPause.In(l), 4, 231, 50, 14, kTab},
            {id::kClear, ControlKind::PushButton, text::kClear.In(l), 58, 231, 50, 14, kTab},
            {id::kSave, ControlKind::PushButton, text::kSave.In(l), 112, 231, 50, 14, kTab},
            {id::kStatus, ControlKind::Label, "", 168, 234, 290, 8, 0},
            {ui::kIdCancel, ControlKind::PushButton, text::kClose.In(l), 466, 231, 50, 14, kTab},
        }};
}

} // namespace

const ui::DialogTemplate &TrafficTemplate(MonitorLanguage language) {
    static const ui::DialogTemplate zh = MakeTemplate(MonitorLanguage::Chinese);
    static const ui::DialogTemplate en = MakeTemplate(MonitorLanguage::English);
    return language == MonitorLanguage::English ? en : zh;
}

CTrafficWnd::CTrafficWnd(MonitorLanguage language)
    : MonitorWindow(TrafficTemplate(language)), m_language(language) {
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
    if (m_tap && &CurrentSerialBackend() == m_tap.get())
        SetSerialBackend(m_wrapped);
}

void CTrafficWnd::Open() {
    if (!m_tap) {
        m_wrapped = &CurrentSerialBackend();
        m_tap = std::make_unique<TrafficTap>(*m_wrapped, m_rows);
        SetSerialBackend(m_tap.get());
    }
    MonitorWindow::Open();
}

bool CTrafficWnd::OnInitDialog() {
    MonitorWindow::OnInitDialog();
    const MonitorLanguage l = m_language;
    ui::ListSetColumns(*this, id::kList,
                       {{text::kTimeColumn.In(l), 56},
                        {text::kDirectionColumn.In(l), 30},
                        {text::kBytesColumn.In(l), 190},
                        {text::kSummaryColumn.In(l), 230}},
                       ui::ListRows{[this](int row, int column) { return CellText(row, column); },
                                    [this](int row) -> std::optional<ui::Colour> {
                                        if (row >= 0 && static_cast<std::size_t>(row) < m_rows.Size() &&
                                            m_rows.At(static_cast<std::size_t>(row)).event.failed)
                                            return kFailedColour;
                                        return std::nullopt;
                                    }});
    m_shownGeneration = static_cast<std::size_t>(-1);
    Refresh();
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
        return TrafficRowTime(e.when);
    case kDirectionColumn:
        return e.direction == TrafficDirection::Sent       ? text::kSent.In(m_language)
               : e.direction == TrafficDirection::Received ? text::kReceived.In(m_language)
                                                           : text::kNote.In(m_language);
    case kBytesColumn:
        return e.direction == TrafficDirection::Note ? std::string() : TrafficBytesText(e.bytes).substr(1);
    case kSummaryColumn:
        return e.summary;
    default:
        return {};
    }
}

void CTrafficWnd::Refresh() {
    // All on the window thread: between two handlers every exchange has ended, so a pending reply is
    // complete (or absent: "no reply").
    if (m_tap)
        m_tap->Flush();
    if (m_rows.Generation() == m_shownGeneration || !IsWindowCreated())
        return;
    m_shownGeneration = m_rows.Generation();
    ui::ListSetRowCount(*this, id::kList, static_cast<int>(m_rows.Size()), true);
    ShowState();
}

void CTrafficWnd::ShowState() {
    char state[160];
    std::snprintf(state, sizeof state, text::kRowCount.In(m_language), static_cast<int>(m_rows.Size()));
    std::string line = state;
    if (m_rows.Skipped() > 0) {
        std::snprintf(state, sizeof state, text::kSkippedNote.In(m_language),
                      static_cast<int>(m_rows.Skipped()));
        line += state;
    }
    SetDlgItemText(id::kStatus, line);
}

void CTrafficWnd::OnBnClickedPause() {
    m_rows.SetPaused(!m_rows.Paused());
    SetDlgItemText(id::kPause, (m_rows.Paused() ? text::kResume : text::kPause).In(m_language));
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
        *this, m_language, {text::kSaveTitle.In(m_language), "traffic.log", "Log (*.log *.txt)", "log"},
        [&log](const std::string &path, std::string &error) { return WriteTextFile(path, log, error); });
}

} // namespace vexlor::app

#include "app/trend_window.h"

#include "app/monitor_window_common.h"
#include "app/trend_plot.h"
#include "ui/canvas.h"

#include <cstdio>

namespace vexlor::app {
namespace {

using ui::ControlKind;
namespace id = trend_ids;
namespace text = monitor_text;
constexpr unsigned kTab = ui::style::kTabStop;

ui::DialogTemplate MakeTemplate(MonitorLanguage l) {
    return ui::DialogTemplate{
        1100,
        text::kTrendTitle.In(l),
        420,
        240,
        "MS Shell Dlg",
        8,
        kMonitorFrames,
        {
            {id::kPlot, ControlKind::Canvas, "", 4, 4, 412, 210, ui::style::kStaticEdge},
            {id::kPause, ControlKind::PushButton, text::kPause.In(l), 4, 220, 50, 14, kTab},
            {id::kClear, ControlKind::PushButton, text::kClear.In(l), 58, 220, 50, 14, kTab},
            {id::kExportCsv, ControlKind::PushButton, text::kExportCsv.In(l), 112, 220, 60, 14, kTab},
            {id::kExportPng, ControlKind::PushButton, text::kExportPng.In(l), 176, 220, 60, 14, kTab},
            {id::kStatus, ControlKind::Label, "", 242, 223, 118, 8, 0},
            {ui::kIdCancel, ControlKind::PushButton, text::kClose.In(l), 366, 220, 50, 14, kTab},
        }};
}

TrendPlotTexts PlotTexts(MonitorLanguage l) {
    return TrendPlotTexts{text::kCurrentPos.In(l), text::kObjectPos.In(l), text::kObjectRpm.In(l),
                          text::kSteps.In(l),      text::kRpm.In(l),       text::kNoPolls.In(l)};
}

} // namespace

const ui::DialogTemplate &TrendTemplate(MonitorLanguage language) {
    static const ui::DialogTemplate zh = MakeTemplate(MonitorLanguage::Chinese);
    static const ui::DialogTemplate en = MakeTemplate(MonitorLanguage::English);
    return language == MonitorLanguage::English ? en : zh;
}

CTrendWnd::CTrendWnd(MonitorLanguage language)
    : MonitorWindow(TrendTemplate(language)), m_language(language) {
    static const MessageEntry<CTrendWnd> kMessages[] = {
        {id::kPause, ui::Event::Click, &CTrendWnd::OnBnClickedPause},
        {id::kClear, ui::Event::Click, &CTrendWnd::OnBnClickedClear},
        {id::kExportCsv, ui::Event::Click, &CTrendWnd::OnBnClickedExportCsv},
        {id::kExportPng, ui::Event::Click, &CTrendWnd::OnBnClickedExportPng},
    };
    SetMessageTable(this, kMessages);
}

bool CTrendWnd::OnInitDialog() {
    MonitorWindow::OnInitDialog();
    ui::SetCanvasPainter(*this, id::kPlot, [this](ui::Canvas &canvas) { PaintPlot(canvas); });
    // The time axis moves on between polls (and after polling stops).
    SetTimer(id::kRedrawTimer, 1000);
    ShowState();
    return true;
}

void CTrendWnd::OnTimer(int timerId) {
    if (timerId == id::kRedrawTimer && !m_bPaused)
        ui::RedrawCanvas(*this, id::kPlot);
}

TrendClock::time_point CTrendWnd::PlotEnd() const {
    return m_bPaused ? m_pausedAt : TrendClock::now();
}

void CTrendWnd::PaintPlot(ui::Canvas &canvas) const {
    PaintTrend(canvas, m_samples, PlotEnd(), PlotTexts(m_language));
}

void CTrendWnd::AddPoll(TrendClock::time_point when, const DriveStatusValues &values) {
    if (m_bPaused)
        return;
    m_samples.Add(when, values);
    if (IsWindowCreated()) {
        ui::RedrawCanvas(*this, id::kPlot);
        ShowState();
    }
}

void CTrendWnd::ShowState() {
    char count[64];
    std::snprintf(count, sizeof count, text::kPollCount.In(m_language),
                  static_cast<int>(m_samples.Samples().size()));
    std::string state = count;
    if (m_bPaused)
        state += std::string(", ") + text::kPausedNote.In(m_language);
    SetDlgItemText(id::kStatus, state);
}

void CTrendWnd::OnBnClickedPause() {
    m_bPaused = !m_bPaused;
    m_pausedAt = TrendClock::now();
    SetDlgItemText(id::kPause, (m_bPaused ? text::kResume : text::kPause).In(m_language));
    ShowState();
    ui::RedrawCanvas(*this, id::kPlot);
}

void CTrendWnd::OnBnClickedClear() {
    m_samples.Clear();
    ShowState();
    ui::RedrawCanvas(*this, id::kPlot);
}

void CTrendWnd::OnBnClickedExportCsv() {
    const std::string csv = TrendCsv(m_samples);
    ExportFile(
        *this, m_language, {text::kExportCsvTitle.In(m_language), "trend.csv", "CSV (*.csv)", "csv"},
        [&csv](const std::string &path, std::string &error) { return WriteTextFile(path, csv, error); });
}

void CTrendWnd::OnBnClickedExportPng() {
    // The image is the plot as the window shows it, at the window's size.
    const int width = std::max(ui::CanvasWidth(*this, id::kPlot), 320);
    const int height = std::max(ui::CanvasHeight(*this, id::kPlot), 200);
    ExportFile(*this, m_language, {text::kExportPngTitle.In(m_language), "trend.png", "PNG (*.png)", "png"},
               [&](const std::string &path, std::string &error) {
                   return ui::SaveCanvasPng(
                       width, height, [this](ui::Canvas &c) { PaintPlot(c); }, path, error);
               });
}

} // namespace vexlor::app

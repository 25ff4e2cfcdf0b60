/*
 * Shows the kept polls as a live plot with a state line, and exports them as CSV or PNG. AddPoll
 * stores a poll and redraws; a one-second timer redraws as well. Pausing stops both: new polls are
 * dropped and PlotEnd stays where it was. The window and the PNG are painted by the same
 * PaintPlot.
 */
#include "app/trend_window.h"

#include "app/monitor_window_common.h"
#include "app/trend_plot.h"
#include "common/utc_text.h"
#include "drive/format_text.h"
#include "ui/canvas.h"

namespace vexlor::app {
namespace {

using ui::ControlKind;
namespace id = trend_ids;
constexpr unsigned kTab = ui::style::kTabStop;

// Filled by position, so the order must stay that of the fields of TrendPlotTexts. Each text must
// equal its row in window_texts.cpp, or EnglishText finds no English for it.
TrendPlotTexts PlotTexts() {
    return TrendPlotTexts{"当前位置", "目标位置", "目标速度",
                          "步",       "rpm",      "尚无查询数据 (勾选\"查询运行参数\")"};
}

} // namespace

const ui::DialogTemplate &TrendTemplate() {
    static const ui::DialogTemplate dialog{
        1100,
        "运行曲线",
        420,
        240,
        "MS Shell Dlg",
        8,
        kMonitorFrames,
        {
            {id::kPlot, ControlKind::Canvas, "", 4, 4, 412, 210, ui::style::kStaticEdge},
            {id::kPause, ControlKind::PushButton, "暂停", 4, 220, 50, 14, kTab},
            {id::kClear, ControlKind::PushButton, "清除", 58, 220, 50, 14, kTab},
            {id::kExportCsv, ControlKind::PushButton, "导出CSV…", 112, 220, 60, 14, kTab},
            {id::kExportPng, ControlKind::PushButton, "导出PNG…", 176, 220, 60, 14, kTab},
            {id::kStatus, ControlKind::Label, "", 242, 223, 118, 8, 0},
            {ui::kIdCancel, ControlKind::PushButton, "关闭", 366, 220, 50, 14, kTab},
        }};
    return dialog;
}

CTrendWnd::CTrendWnd() : MonitorWindow(TrendTemplate()) {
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
    // The painter captures this and not a copy of the samples, so each redraw paints the state of
    // that moment.
    ui::SetCanvasPainter(*this, id::kPlot, [this](ui::Canvas &canvas) { PaintPlot(canvas); });
    // The time axis moves on between polls (and after polling stops).
    SetTimer(id::kRedrawTimer, 1000);
    ShowState();
    return true;
}

void CTrendWnd::OnTimer(int timerId) {
    // While paused neither the samples nor the right edge move by themselves, so the timer has
    // nothing new to show.
    if (timerId == id::kRedrawTimer && !m_bPaused)
        ui::RedrawCanvas(*this, id::kPlot);
}

TrendClock::time_point CTrendWnd::PlotEnd() const {
    return m_bPaused ? m_pausedAt : TrendClock::now();
}

void CTrendWnd::PaintPlot(ui::Canvas &canvas) const {
    PaintTrend(canvas, m_samples, PlotEnd(), PlotTexts());
}

void CTrendWnd::AddPoll(TrendClock::time_point when, const DriveStatusValues &values) {
    if (m_bPaused)
        return;
    m_samples.Add(when, values);
    // The poll is kept either way; only the canvas and the label need a created window.
    if (IsWindowCreated()) {
        ui::RedrawCanvas(*this, id::kPlot);
        ShowState();
    }
}

void CTrendWnd::ShowState() {
    // How many polls, when the last one came and how often they come: a plot that stands still shows
    // why (the time of the last poll stays behind the clock).
    const std::deque<TrendSample> &all = m_samples.Samples();
    // The wording and order of the parts must fit the state line's shapes in window_texts.cpp: a
    // new part here needs new rows there.
    std::string state = std::to_string(all.size()) + " 次查询";
    if (!all.empty()) {
        state += ", 最后 " + LocalClockMillis(all.back().when);
        // A rate of 0 means too few polls to tell, so the part is left out instead of showing
        // "0.0".
        if (const double rate = TrendPollRate(all); rate > 0)
            state += ", 每秒 " + FormatText("%.1f", rate) + " 次";
    }
    if (m_bPaused)
        state += ", 已暂停";
    SetDlgItemText(id::kStatus, state);
}

void CTrendWnd::RefreshLanguage() {
    if (!IsWindowCreated())
        return;
    RefreshShownTexts();
    ui::RedrawCanvas(*this, id::kPlot);
}

void CTrendWnd::OnBnClickedPause() {
    m_bPaused = !m_bPaused;
    // Set on resuming too, which does no harm: PlotEnd reads it only while paused.
    m_pausedAt = TrendClock::now();
    SetDlgItemText(id::kPause, m_bPaused ? "继续" : "暂停");
    ShowState();
    ui::RedrawCanvas(*this, id::kPlot);
}

void CTrendWnd::OnBnClickedClear() {
    m_samples.Clear();
    ShowState();
    ui::RedrawCanvas(*this, id::kPlot);
}

void CTrendWnd::OnBnClickedExportCsv() {
    // The text is made before ExportFile runs, so the file holds the samples as they were at the
    // click.
    const std::string csv = TrendCsv(m_samples);
    ExportFile(
        *this, {"导出CSV", "trend.csv", "CSV (*.csv)", "csv"},
        [&csv](const std::string &path, std::string &error) { return WriteTextFile(path, csv, error); });
}

void CTrendWnd::OnBnClickedExportPng() {
    // The image is the plot as the window shows it, at the window's size.
    const int width = std::max(ui::CanvasWidth(*this, id::kPlot), 320);
    // As with the width, a smaller canvas still gives an image of at least 320 by 200.
    const int height = std::max(ui::CanvasHeight(*this, id::kPlot), 200);
    ExportFile(*this, {"导出PNG", "trend.png", "PNG (*.png)", "png"},
               [&](const std::string &path, std::string &error) {
                   // Unlike the CSV text, the plot is painted when this callback runs, with the
                   // samples and right edge of that moment.
                   return ui::SaveCanvasPng(
                       width, height, [this](ui::Canvas &c) { PaintPlot(c); }, path, error);
               });
}

} // namespace vexlor::app

#pragma once
// The trend window ("运行曲线" / "Trend"), not modal: the main window's good status polls of the last
// ten minutes as a plot (app/trend_plot.h), with pause, clear and export as CSV and PNG. It sends
// nothing itself: the main window hands it every good poll (AddPoll), also while it is closed.

#include "app/monitor_window_common.h"
#include "app/trend_samples.h"
#include "ui/canvas.h"

namespace vexlor::app {

namespace trend_ids {
constexpr int kPlot = 1100;
constexpr int kPause = 1101;
constexpr int kClear = 1102;
constexpr int kExportCsv = 1103;
constexpr int kExportPng = 1104;
constexpr int kStatus = 1105;
constexpr int kRedrawTimer = 1;
} // namespace trend_ids

const ui::DialogTemplate &TrendTemplate();

class CTrendWnd : public MonitorWindow {
  public:
    CTrendWnd();

    // A good status poll of the main window; dropped while paused.
    void AddPoll(TrendClock::time_point when, const DriveStatusValues &values);

    void OnBnClickedPause();
    void OnBnClickedClear();
    void OnBnClickedExportCsv();
    void OnBnClickedExportPng();

    const TrendSamples &Samples() const { return m_samples; }
    bool IsPaused() const { return m_bPaused; }
    // The plot's right edge: now, or the moment of the pause.
    TrendClock::time_point PlotEnd() const;
    // Paints the plot as the window shows it.
    void PaintPlot(ui::Canvas &canvas) const;

  protected:
    bool OnInitDialog() override;
    void OnTimer(int timerId) override;

  private:
    void ShowState();

  public:
    // The language shown has changed: the window shows it (when it is open).
    void RefreshLanguage();

  private:
    TrendSamples m_samples;
    bool m_bPaused = false;
    TrendClock::time_point m_pausedAt{};
};

} // namespace vexlor::app

#pragma once
// The trend plot, written once against the window layer's canvas (ui/canvas.h): current and target
// position in steps on the left axis, the target speed in rpm on the right axis, against the last ten
// minutes up to end (the right edge; a shorter span while the polls are younger, TrendShownSpan), with a
// grid, axis labels and a legend.

#include "app/trend_samples.h"
#include "ui/canvas.h"

#include <string>

namespace vexlor::app {

struct TrendPlotTexts {
    std::string currentPos; // legend: "Current Pos"
    std::string objectPos;  // "Object Pos"
    std::string objectRpm;  // "ObjectRpm"
    std::string steps;      // left axis unit
    std::string rpm;        // right axis unit
    std::string noData;     // shown while there is no poll
};

// The series' colours (the legend shows them).
constexpr ui::Colour kTrendCurrentColour{0, 90, 200};
constexpr ui::Colour kTrendObjectColour{230, 120, 0};
constexpr ui::Colour kTrendRpmColour{0, 150, 60};

void PaintTrend(ui::Canvas &canvas, const TrendSamples &samples, TrendClock::time_point end,
                const TrendPlotTexts &texts);

// The time span the plot shows up to end: ten minutes once the polls go back that far; before that the
// shortest of 1, 2 and 5 minutes that holds them all, so a fresh plot is not a line at the right edge.
std::chrono::seconds TrendShownSpan(const TrendSamples &samples, TrendClock::time_point end);

// An axis of "nice" ticks (1, 2 or 5 times a power of ten) that covers lo..hi.
struct TrendAxis {
    double lo, hi, step;
};
TrendAxis NiceAxis(double lo, double hi, int wantedTicks);

} // namespace vexlor::app

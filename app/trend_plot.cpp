/*
 * Paints the polled positions and speed against time, with one value axis for both positions on
 * the left and one for rpm on the right. PaintTrend keeps nothing between calls: it clears the
 * canvas, sets the margins from text widths, fits the axes with RangeOf and NiceAxis, then draws
 * grid, series and legend in that order, so later parts cover earlier ones. TrendShownSpan sets
 * the time window that both the time labels and the points are placed by.
 */
#include "app/trend_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace vexlor::app {
namespace {

using ui::Canvas;
using ui::CanvasPoint;
using ui::Colour;
using ui::TextAlign;

constexpr Colour kBlack{0, 0, 0};
constexpr Colour kGrid{225, 225, 225};
constexpr Colour kAxisText{60, 60, 60};
constexpr Colour kWhite{255, 255, 255};

// The decimals follow the step, so neighbouring labels differ: a step of 0.5 gives one, 0.02 gives
// two. A step of zero or less takes the whole-number branch, as it has no logarithm.
std::string AxisNumber(double v, double step) {
    char text[32];
    // Whole numbers unless the step is below one.
    if (step >= 1.0 || step <= 0.0)
        std::snprintf(text, sizeof text, "%.0f", v);
    else
        std::snprintf(text, sizeof text, "%.*f", static_cast<int>(std::ceil(-std::log10(step))), v);
    return text;
}

struct Range {
    double lo, hi;
};

// The pixel rows of a value on an axis (y grows downwards).
int RowOf(double v, const TrendAxis &a, int top, int bottom) {
    // Needs a.hi above a.lo, which NiceAxis provides. On an axis of 0 to 100 between rows 20 and
    // 220, the value 25 lies at 220 - 50 = 170. Values outside the axis are not clamped.
    const double f = (v - a.lo) / (a.hi - a.lo);
    return bottom - static_cast<int>(std::lround(f * (bottom - top)));
}

// The samples must not be empty, because the range starts from the first one. It covers every
// sample held, including those outside the time window.
template <class Get> Range RangeOf(const std::deque<TrendSample> &samples, Get get) {
    Range r{get(samples.front()), get(samples.front())};
    for (const TrendSample &s : samples) {
        const double v = get(s);
        r.lo = std::min(r.lo, v);
        r.hi = std::max(r.hi, v);
    }
    return r;
}

void Legend(Canvas &c, int x, int y, const TrendPlotTexts &texts) {
    const struct {
        const std::string &text;
        Colour colour;
    } entries[] = {{texts.currentPos, kTrendCurrentColour},
                   {texts.objectPos, kTrendObjectColour},
                   {texts.objectRpm, kTrendRpmColour}};
    const int line = c.TextHeight();
    int width = 0;
    for (const auto &e : entries)
        width = std::max(width, c.TextWidth(e.text));
    // The extra 34 pixels are the 28 before the text, where the line sample sits, and 6 after it;
    // the extra 8 in height are 4 above and 4 below.
    c.FillRect(x, y, width + 34, 3 * line + 8, kWhite);
    c.FrameRect(x, y, width + 34, 3 * line + 8, kGrid);
    for (int i = 0; i < 3; ++i) {
        const int row = y + 4 + i * line;
        const CanvasPoint sample[] = {{x + 6, row + line / 2}, {x + 24, row + line / 2}};
        c.Polyline(sample, 2, entries[i].colour, 2);
        c.Text(x + 28, row, entries[i].text, kBlack, TextAlign::Left);
    }
}

} // namespace

std::chrono::seconds TrendShownSpan(const TrendSamples &samples, TrendClock::time_point end) {
    using std::chrono::seconds;
    // Rounded up so that the oldest sample stays inside the span: 60.2 s counts as 61 and selects
    // 120 s. Without samples the age is 0 and the shortest span is used.
    const seconds age =
        samples.Empty() ? seconds(0) : std::chrono::ceil<seconds>(end - samples.Samples().front().when);
    for (const seconds span : {seconds(60), seconds(120), seconds(300)})
        if (age <= span)
            return span;
    return std::chrono::duration_cast<seconds>(kTrendSpan);
}

// Picks a step of 1, 2, 5 or 10 times a power of ten, then moves both ends outwards to multiples
// of it. For -4 to 104 and 5 ticks, raw is 21.6 and the magnitude 10; 20 is too small, so the step
// is 50 and the axis runs from -50 to 150. wantedTicks is a guide, not an exact count.
TrendAxis NiceAxis(double lo, double hi, int wantedTicks) {
    if (!(hi > lo)) {
        // A flat series: a band around its value.
        const double pad = std::max(1.0, std::fabs(lo) * 0.1);
        lo -= pad;
        hi += pad;
    }
    const double raw = (hi - lo) / std::max(wantedTicks, 1);
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    double step = magnitude;
    for (const double m : {1.0, 2.0, 5.0, 10.0}) {
        step = m * magnitude;
        if (step >= raw)
            break;
    }
    return TrendAxis{std::floor(lo / step) * step, std::ceil(hi / step) * step, step};
}

void PaintTrend(Canvas &c, const TrendSamples &samples, TrendClock::time_point end,
                const TrendPlotTexts &texts) {
    const int line = c.TextHeight();
    c.FillRect(0, 0, c.Width(), c.Height(), kWhite);
    const int left = c.TextWidth("-00000000") + 8;
    const int right = c.Width() - (c.TextWidth("-00000.0") + 8);
    const int top = line + 6;
    const int bottom = c.Height() - line - 8;
    // Too small a plot area leaves just the white background.
    if (right - left < 20 || bottom - top < 20)
        return;

    const std::deque<TrendSample> &all = samples.Samples();
    // These axes serve when there are no samples, so the grid and labels still appear.
    TrendAxis steps{-10, 10, 5};
    TrendAxis rpm{0, 100, 20};
    if (!all.empty()) {
        const Range cur = RangeOf(all, [](const TrendSample &s) { return double(s.values.currentPos); });
        const Range obj = RangeOf(all, [](const TrendSample &s) { return double(s.values.objectPos); });
        // A little room above and below, so no series runs along the frame.
        const double lo = std::min(cur.lo, obj.lo), hi = std::max(cur.hi, obj.hi);
        // Both positions share this axis, so they can be compared directly. If all values are
        // equal the added room is 0, and NiceAxis makes the band.
        steps = NiceAxis(lo - (hi - lo) * 0.04, hi + (hi - lo) * 0.04, 5);
        // One NaN or infinite speed would spoil the whole axis, so it counts as 0 here and again
        // where the points are placed.
        const Range r = RangeOf(all, [](const TrendSample &s) {
            const double v = s.values.objectRpm;
            return std::isfinite(v) ? v : 0.0;
        });
        // Zero is kept on the rpm axis. If every speed is 0, NiceAxis gets 0 to 0 and returns -1
        // to 1 with a step of 0.5.
        rpm = NiceAxis(std::min(0.0, r.lo * 1.04), std::max(0.0, r.hi * 1.04), 5);
    }

    // Grid and value labels: steps on the left, rpm on the right.
    c.Text(left, 2, texts.steps, kAxisText, TextAlign::Left);
    c.Text(right, 2, texts.rpm, kAxisText, TextAlign::Right);
    // Adding the step repeatedly gathers rounding error; the half step of slack keeps the top line
    // from being lost.
    for (double v = steps.lo; v <= steps.hi + steps.step / 2; v += steps.step) {
        const int y = RowOf(v, steps, top, bottom);
        c.Line(left, y, right, y, kGrid);
        c.Text(left - 4, y - line / 2, AxisNumber(v, steps.step), kTrendCurrentColour, TextAlign::Right);
    }
    // Labels only: the horizontal grid lines belong to the position axis, and rpm ticks need not
    // fall on them.
    for (double v = rpm.lo; v <= rpm.hi + rpm.step / 2; v += rpm.step) {
        const int y = RowOf(v, rpm, top, bottom);
        c.Text(right + 4, y - line / 2, AxisNumber(v, rpm.step), kTrendRpmColour, TextAlign::Left);
    }
    // Time: ten grid lines over the span shown, every other one labelled with its age.
    const std::chrono::seconds span = TrendShownSpan(samples, end);
    const double spanMs = std::chrono::duration<double, std::milli>(span).count();
    const long long spanS = span.count();
    for (int m = 0; m <= 10; ++m) {
        const int x = left + static_cast<int>(std::lround(double(right - left) * m / 10));
        c.Line(x, top, x, bottom, kGrid);
        if (m % 2 == 0) {
            // The left edge is the oldest. A 60 s span gives 60, 48, 36, 24, 12 and 0; a 300 s
            // span gives 5 down to 0 in whole minutes, which shorter spans would not.
            const long long age = spanS * (10 - m) / 10;
            char label[40];
            if (age == 0)
                std::snprintf(label, sizeof label, "0");
            else if (spanS < 300)
                std::snprintf(label, sizeof label, "-%lld 秒", age);
            else
                std::snprintf(label, sizeof label, "-%lld 分", age / 60);
            c.Text(x, bottom + 4, label, kAxisText, TextAlign::Centre);
        }
    }
    c.FrameRect(left, top, right - left + 1, bottom - top + 1, kBlack);

    if (all.empty()) {
        c.Text((left + right) / 2, (top + bottom) / 2 - line / 2, texts.noData, kAxisText, TextAlign::Centre);
        return;
    }
    // The series, one point per poll (at most a few per pixel column over ten minutes), as runs of
    // polls: a gap without polls breaks the lines (a run of one poll is a short dash).
    const TrendClock::time_point start = end - span;
    std::vector<CanvasPoint> current, object, speed;
    // Draws the run gathered so far and empties it for the next. The current position comes after
    // the target, so it stays visible where the two coincide.
    const auto drawRun = [&] {
        for (std::vector<CanvasPoint> *run : {&current, &object, &speed})
            if (run->size() == 1)
                run->push_back({run->front().x + 2, run->front().y});
        c.Polyline(object.data(), object.size(), kTrendObjectColour, 2);
        c.Polyline(current.data(), current.size(), kTrendCurrentColour, 2);
        c.Polyline(speed.data(), speed.size(), kTrendRpmColour, 1);
        current.clear();
        object.clear();
        speed.clear();
    };
    const TrendSample *previous = nullptr;
    for (const TrendSample &s : all) {
        if (s.when < start || s.when > end)
            continue;
        // The old run is drawn before this sample is added, so the sample starts a new one. Only
        // samples inside the window count as previous.
        if (previous && s.when - previous->when > kTrendGap)
            drawRun();
        previous = &s;
        const double ms = std::chrono::duration<double, std::milli>(s.when - start).count();
        const int x = left + static_cast<int>(std::lround((right - left) * ms / spanMs));
        const double v = s.values.objectRpm;
        current.push_back({x, RowOf(s.values.currentPos, steps, top, bottom)});
        object.push_back({x, RowOf(s.values.objectPos, steps, top, bottom)});
        speed.push_back({x, RowOf(std::isfinite(v) ? v : 0.0, rpm, top, bottom)});
    }
    // The last run has no gap after it to trigger its drawing. The three series grow together, so
    // testing one is enough.
    if (!current.empty())
        drawRun();
    Legend(c, left + 6, top + 6, texts);
}

} // namespace vexlor::app

// The cost of the windows beyond the described ones:
// - the trend's repaint with ten minutes of polls (1 200), against painting the same canvas blank (the
//   fixed cost of a repaint), at the trend window's plot size; the goal is under 2 ms;
// - a status poll's round trip (function 03, 8 registers, as timer 3041 sends it) through the traffic
//   window's tap into full rows (10 000, so every frame also drops the oldest), against the same poll
//   without the tap, interleaved on one simulator; the goal is no slowdown of polling.
// Runs offscreen (QT_QPA_PLATFORM=offscreen).
//
//   vexlor_bench_monitors [Google Benchmark flags]
#include "app/traffic_rows.h"
#include "app/trend_plot.h"
#include "app/trend_window.h"
#include "modbus/traffic_tap.h"
#include "modbus/transactions.h"
#include "serial/line_backend.h"
#include "serial/port_table.h"
#include "tests/support/sim_process.h"
#include "ui/application.h"
#include "ui/canvas.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace std::chrono_literals;
using vexlor::app::TrendClock;

struct PlotSize {
    int width, height;
};

// The plot's pixel size in the real trend window.
PlotSize TrendPlotSize() {
    static const PlotSize size = [] {
        vexlor::app::CTrendWnd window;
        window.Open();
        return PlotSize{vexlor::ui::CanvasWidth(window, vexlor::app::trend_ids::kPlot),
                        vexlor::ui::CanvasHeight(window, vexlor::app::trend_ids::kPlot)};
    }();
    return size;
}

vexlor::app::TrendSamples TenMinutesOfPolls() {
    vexlor::app::TrendSamples samples;
    const TrendClock::time_point start = TrendClock::now() - 10min + 500ms;
    for (int i = 0; i < 1200; ++i) {
        vexlor::DriveStatusValues v;
        v.currentPos = (i * 37) % 20000 - 10000; // a motor going to and fro
        v.objectPos = (i / 100) * 1000;
        v.objectRpm = static_cast<float>(i % 300);
        samples.Add(start + i * 500ms, v);
    }
    return samples;
}

void BM_TrendRepaint(benchmark::State &state) {
    const PlotSize size = TrendPlotSize();
    const vexlor::app::TrendSamples samples = TenMinutesOfPolls();
    const vexlor::app::TrendPlotTexts texts{"当前位置", "目标位置", "目标速度", "步", "rpm", ""};
    const TrendClock::time_point end = TrendClock::now();
    for (auto _ : state)
        vexlor::ui::PaintOffscreen(size.width, size.height, [&](vexlor::ui::Canvas &c) {
            vexlor::app::PaintTrend(c, samples, end, texts);
        });
    state.counters["polls"] = static_cast<double>(samples.Samples().size());
    state.counters["width"] = size.width;
    state.counters["height"] = size.height;
}
BENCHMARK(BM_TrendRepaint)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_BlankRepaint(benchmark::State &state) {
    const PlotSize size = TrendPlotSize();
    for (auto _ : state)
        vexlor::ui::PaintOffscreen(size.width, size.height, [](vexlor::ui::Canvas &c) {
            c.FillRect(0, 0, c.Width(), c.Height(), vexlor::ui::Colour{255, 255, 255});
        });
}
BENCHMARK(BM_BlankRepaint)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// ---- Polling through the traffic tap ----

vexlor::test::SimProcess &Sim() {
    static vexlor::test::SimProcess sim;
    return sim;
}

class Line {
  public:
    Line() {
        vexlor::ResetPortTable();
        slot_ = vexlor::OpenPortPath(Sim().devicePath(), 9600, nullptr); // the simulator's rate
    }
    ~Line() { vexlor::ClosePort(slot_); }
    bool Poll() {
        std::uint8_t sendStatus = 0;
        last_ = vexlor::ReadHoldingRegisters(vexlor::ModbusLine{slot_, {}}, 1, 1000, 8, reply_, sendStatus);
        return last_ == vexlor::kStatusOk;
    }
    int slot() const { return slot_; }
    int last() const { return last_; }

  private:
    int slot_ = -1;
    int last_ = 0;
    vexlor::FrameBuffer reply_{};
};

void RunPolls(benchmark::State &state, bool tapped) {
    vexlor::app::TrafficRows rows;
    vexlor::LineBackend &platform = vexlor::CurrentLineBackend();
    vexlor::TrafficTap tap(platform, rows);
    if (tapped)
        vexlor::SetLineBackend(&tap);
    Line line;
    if (tapped) // rows full from the start: every frame pushes the oldest out
        while (rows.Size() < vexlor::app::kMaxTrafficRows)
            line.Poll();
    for (auto _ : state)
        if (!line.Poll())
            state.SkipWithError(("poll failed: slot " + std::to_string(line.slot()) + ", status " +
                                 std::to_string(line.last()))
                                    .c_str());
    vexlor::SetLineBackend(nullptr);
    state.counters["rows"] = static_cast<double>(rows.Size());
}

void BM_PollDirect(benchmark::State &state) {
    RunPolls(state, false);
}
void BM_PollThroughTrafficTap(benchmark::State &state) {
    RunPolls(state, true);
}
// Alternated in repetitions so both see the same machine load.
BENCHMARK(BM_PollDirect)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_PollThroughTrafficTap)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->Repetitions(5);

} // namespace

int main(int argc, char **argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    vexlor::ui::PlatformSession session;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#pragma once
// Google Benchmark for the round-trip benchmarks: the loop that counts failed exchanges, and the run
// with the defaults that suit an I/O-bound benchmark.

#include <benchmark/benchmark.h>

#include <string>
#include <utility>

namespace vexlor::bench {

// Calls exchange (which returns whether it succeeded) once per iteration of state. A line that is not
// open skips the run with an error; failed exchanges are counted and mark the run an error with their
// number, so a failing master never shows a time.
template <class Exchange> void TimeRoundTrips(benchmark::State &state, bool open, Exchange exchange) {
    if (!open) {
        state.SkipWithError("the line could not be opened");
        return;
    }
    long failed = 0;
    for (auto _ : state)
        failed += exchange() ? 0 : 1;
    if (failed > 0)
        state.SkipWithError((std::to_string(failed) + " exchanges failed").c_str());
}

// Registers fn(state, args...) as the benchmark name, timed in microseconds of real time (a round trip
// is wall time, most of it spent waiting). Returns it for further settings.
template <class Fn, class... Args>
benchmark::internal::Benchmark *RegisterRoundTrip(const std::string &name, Fn fn, Args... args) {
    return benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State &state) { fn(state, args...); })
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
}

// Runs the registered benchmarks with 9 repetitions interleaved at random, aggregates only and 0.3 s
// at the least each; flags given on the command line come later and win. reporter, when given, takes
// the console's place. Returns false (nothing run) when an argument is not recognised. The caller ends
// with benchmark::Shutdown().
bool RunIoBenchmarks(int argc, char **argv, benchmark::BenchmarkReporter *reporter = nullptr);

} // namespace vexlor::bench

/*
 * Runs the registered benchmarks with default flags placed ahead of the user's.
 */
#include "bench/io_benchmarks.h"

#include <vector>

namespace vexlor::bench {

bool RunIoBenchmarks(int argc, char **argv, benchmark::BenchmarkReporter *reporter) {
    std::vector<char *> args(argv, argv + argc);
    // Initialize takes writable char pointers, so these strings must outlive that call.
    std::string defaults[] = {"--benchmark_repetitions=9", "--benchmark_enable_random_interleaving=true",
                              "--benchmark_report_aggregates_only=true", "--benchmark_min_time=0.3"};
    args.insert(args.begin() + 1,
                {defaults[0].data(), defaults[1].data(), defaults[2].data(), defaults[3].data()});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    // Initialize has removed the flags it knows and lowered count, so anything left after the
    // program name is unrecognised.
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return false;
    if (reporter)
        benchmark::RunSpecifiedBenchmarks(reporter);
    else
        benchmark::RunSpecifiedBenchmarks();
    return true;
}

} // namespace vexlor::bench

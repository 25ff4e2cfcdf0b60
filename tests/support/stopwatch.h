#pragma once
// Elapsed time for the timing checks of the tests of both platforms (header only).

#include <chrono>

namespace vexlor::test {

// Milliseconds since an earlier steady-clock time point.
inline double MillisSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Milliseconds from one steady-clock time point to a later one.
inline double MsBetween(std::chrono::steady_clock::time_point from,
                        std::chrono::steady_clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

} // namespace vexlor::test

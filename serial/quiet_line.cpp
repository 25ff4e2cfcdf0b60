#include "serial/quiet_line.h"

#include "serial/port_table.h"

#include <chrono>

namespace vexlor {
namespace {

constexpr long long kBitsOfThreeAndAHalfCharacters = 35; // 10 bits each: start, 8 data bits, stop
constexpr int kDefaultBaud = 9600;

} // namespace

int QuietTimeMs(int baudRate) {
    const long long baud = baudRate > 0 ? baudRate : kDefaultBaud;
    const long long ms = (kBitsOfThreeAndAHalfCharacters * 1000 + baud - 1) / baud; // rounded up
    return ms > kShortestQuietMs ? static_cast<int>(ms) : kShortestQuietMs;
}

QuietLineResult DrainUntilQuiet(int slot, int quietMs, int limitMs) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const int extraMs = quietMs > kShortestQuietMs ? quietMs - kShortestQuietMs : 0;
    QuietLineResult result;
    for (;;) {
        // One byte at a time: a read of one byte ends at once when a byte is waiting, and otherwise
        // after 30 ms + extraMs of silence, which is the quiet time.
        std::uint8_t byte = 0;
        const bool got = ReadPort(slot, &byte, 1, extraMs) == 1;
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
        result.elapsedMs = static_cast<int>(elapsed.count());
        if (!got) {
            result.quiet = true;
            return result;
        }
        if (result.bytes.size() < QuietLineResult::kMaxKept)
            result.bytes.push_back(byte);
        ++result.count;
        if (result.elapsedMs >= limitMs)
            return result;
    }
}

} // namespace vexlor

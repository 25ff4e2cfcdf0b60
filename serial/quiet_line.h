#pragma once
// Waiting for a quiet line: take in and drop whatever the line delivers until it has been silent for a
// while. Before a procedure's first request this drops a late reply or noise without the window's
// fixed discard read, which waits its full time-out (4 s) on a line that is already quiet.

#include <cstdint>
#include <vector>

namespace vexlor {

// The shortest silence a read can wait for: a read of one byte with time-out 0 ends 30 ms after it
// started (the time-out rule of ReadPort).
constexpr int kShortestQuietMs = 30;

// How long the line must be silent at baudRate before it counts as quiet: 3.5 character times of
// 10 bits (8-N-1), rounded up to whole milliseconds, and at least kShortestQuietMs. That is 30 ms from
// 1200 bit/s up (3.5 characters take 3.65 ms at 9600 bit/s), 117 ms at 300 bit/s. A rate of 0 or less
// counts as 9600.
int QuietTimeMs(int baudRate);

struct QuietLineResult {
    std::vector<std::uint8_t> bytes; // the bytes dropped, in order (the first kMaxKept of them)
    long count = 0;                  // how many bytes were dropped in all
    bool quiet = false;              // false when the line was still busy when limitMs ran out
    int elapsedMs = 0;               // how long the drain took
    static constexpr std::size_t kMaxKept = 4096;
};

// Reads and drops what the slot's line delivers, first what is already waiting, then whatever follows,
// until the line has been silent for quietMs (at least kShortestQuietMs) or limitMs have passed since
// the start; the last read may end up to quietMs after limitMs. On a quiet line it returns after about
// quietMs with nothing dropped; on a slot without a port at once (quiet, nothing dropped).
QuietLineResult DrainUntilQuiet(int slot, int quietMs, int limitMs);

} // namespace vexlor

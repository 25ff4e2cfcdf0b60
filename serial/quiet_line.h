#pragma once
// Waiting for a quiet line: take in and drop whatever the line delivers until it has been silent for a
// while. Two users: every exchange, before its request, when the line may not be clean (the inter-frame
// rule of Modbus RTU: a frame starts only after 3.5 characters of silence), and vexlorctl before a
// procedure's first request, where it drops a late reply or noise without the window's fixed discard
// read, which waits its full time-out (4 s) on a line that is already quiet.

#include <cstdint>
#include <vector>

namespace vexlor {

// The shortest silence a plain read can wait for: a read of one byte with time-out 0 ends 30 ms after
// it started (the time-out rule of ReadPort).
constexpr int kShortestQuietMs = 30;

// How long the line must be silent at baudRate before it counts as quiet for vexlorctl's drain: 3.5
// character times of 10 bits (8-N-1), rounded up to whole milliseconds, and at least kShortestQuietMs.
// That is 30 ms from 1200 bit/s up (3.5 characters take 3.65 ms at 9600 bit/s), 117 ms at 300 bit/s.
// A rate of 0 or less counts as 9600.
int QuietTimeMs(int baudRate);

// The silence between two frames at baudRate: 3.5 character times of 10 bits, rounded up to whole
// milliseconds, at least kShortestFrameGapMs (4 ms at 9600 bit/s, 2 ms from 19200 bit/s up, 117 ms at
// 300 bit/s). A rate of 0 or less counts as 9600.
constexpr int kShortestFrameGapMs = 2;
int FrameGapMs(int baudRate);

struct QuietLineResult {
    std::vector<std::uint8_t> bytes; // the bytes dropped, in order (the first kMaxKept of them)
    long count = 0;                  // how many bytes were dropped in all
    bool quiet = false;              // false when the line was still busy when limitMs ran out
    int elapsedMs = 0;               // how long the drain took
    static constexpr std::size_t kMaxKept = 4096;
};

// Reads and drops what the slot's line delivers, first what is already waiting, then whatever follows,
// until the line has been silent for quietMs (at least 1 ms) or limitMs have passed since the start;
// the last read may end up to quietMs after limitMs. On a quiet line it returns after about quietMs
// with nothing dropped (on a network line, whose reads cannot end sooner, after 30 ms at the least);
// on a slot without a port at once (quiet, nothing dropped).
QuietLineResult DrainUntilQuiet(int slot, int quietMs, int limitMs);

// The step before every request (modbus/exchange.cpp). When the port has just been opened, the slot's
// last exchange failed, or bytes are waiting: drops input until the line has been quiet for
// FrameGapMs(the slot's rate), for at most limitMs (the exchange's time-out). Otherwise, on a clean line
// after a good exchange, only drops what may have arrived unseen (PurgePortInput) and never waits.
// Returns whether it waited. No effect on a slot without a port.
bool SettleLineBeforeRequest(int slot, int limitMs);

// Records on the slot how its exchange ended: after a failed one the next request waits for a quiet
// line; after a good one it does not. No effect on an index outside 0..9.
void NoteExchangeEnded(int slot, bool good);

} // namespace vexlor

#pragma once
// Blocking writes and timed reads on a non-blocking serial file descriptor, on the monotonic clock.

#include "serial/read_rule.h"

#include <chrono>
#include <cstdint>

namespace vexlor::posix {

// 30 ms without a further byte ends a read on a serial line once a byte has arrived.
constexpr std::chrono::milliseconds kByteInterval{30};
using vexlor::ReadTotalLimit;

// A write that makes no progress for this long (the far end stopped taking bytes) gives up.
constexpr std::chrono::milliseconds kWriteStallLimit{2000};

// Writes length bytes to fd (opened O_NONBLOCK), waiting in poll for room when the driver's queue is
// full, retrying interrupted calls and continuing after short writes. Does not wait for the bytes to
// leave the wire (tcdrain): the read that follows a request allows 30 ms per byte anyway, and on
// pseudo-terminals a drain can block.
// Returns length when all bytes were taken; the (smaller) count taken so far when the driver took no
// byte for kWriteStallLimit; -1 on an error (hang-up, unplugged device, bad descriptor).
int WriteAllBytes(int fd, const std::uint8_t *data, int length);

// How a read waits for the rest of a reply once its first byte is in.
enum class RestWait {
    // On a terminal: while the rest cannot yet be complete on the wire (at the line's rate, 10 bits a
    // byte) and bytes keep coming, the reader sleeps on a timer in slices of kRestSlice and counts the
    // queued bytes after each; it waits on the descriptor only for the last kFinalStretch of the rest
    // and after a pause. A poll on a terminal wakes the reader for every byte the line discipline takes
    // in, whatever the read minimum (VMIN), so only a sleep that does not watch the descriptor saves
    // those wake-ups. Other descriptors wait as kEachByte.
    kInOneGo,
    // A wake-up for every byte or burst that arrives; the read ends exactly kByteInterval after the
    // last byte.
    kEachByte,
};

// The longest sleep while the rest of a reply comes in: a reply that stops short is seen at the next
// look, so it ends 30..40 ms after its last byte (never sooner than kByteInterval, so no reply is cut),
// and a reply that keeps coming wakes the reader once a slice instead of once a byte (a byte takes
// 1 ms at 9600 bit/s).
constexpr std::chrono::milliseconds kRestSlice{10};

// The reader stops sleeping this long before the rest can at the earliest be complete on the wire, and
// waits on the descriptor for its last bytes: room for a line or a far end that runs a little fast, so
// that a full reply still ends with its last byte. A rest whose bytes after the next take less than
// twice this on the wire (at 115200 bit/s any reply up to 48 bytes) is waited for byte by byte.
constexpr std::chrono::milliseconds kFinalStretch{2};

// What a read did while it waited, for tests and benchmarks.
struct ReadWaitTally {
    int wakeUps = 0; // returns from ppoll (with input, at a deadline or interrupted) and from sleeps
    int sleeps = 0;  // of them, the sleeps of RestWait::kInOneGo
};

// Reads up to count bytes (count >= 1) from fd (opened O_NONBLOCK) into buffer. The read ends when
// count bytes have arrived, when kByteInterval passes without a further byte after at least one byte
// has arrived, or at the latest ReadTotalLimit(count, timeoutMs) after it started. It sleeps in ppoll
// or on a timer (no busy waiting) and retries interrupted calls with the time that is left; how it
// waits for the rest after the first byte is rest (see RestWait). A hang-up, an unplugged device or
// any other error ends it at once (one during a sleep when the sleep ends) with what had been taken;
// bytes the terminal still held go with the hang-up. Returns the count of bytes received, 0..count.
int ReadWithTimeouts(int fd, std::uint8_t *buffer, int count, int timeoutMs);

// As ReadWithTimeouts, ending at the latest totalLimit after it started; tally, when given, counts
// the wake-ups of this read.
int ReadWithinLimit(int fd, std::uint8_t *buffer, int count, std::chrono::milliseconds totalLimit,
                    RestWait rest = RestWait::kInOneGo, ReadWaitTally *tally = nullptr);

// Drops every byte of input waiting on fd (opened O_NONBLOCK): what the driver holds (tcflush) and then
// whatever it can still hand over at once (a byte that was on its way into the queue while the flush
// ran), read and thrown away. Never waits; reads at most kDiscardLimitBytes, so a line that never falls
// silent cannot hold the caller.
void DiscardInput(int fd);
constexpr int kDiscardLimitBytes = 16384;

} // namespace vexlor::posix

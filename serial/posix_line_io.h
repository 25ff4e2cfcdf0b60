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

// Reads up to count bytes (count >= 1) from fd (opened O_NONBLOCK) into buffer. The read ends when
// count bytes have arrived, when kByteInterval passes without a further byte after at least one byte
// has arrived, or at the latest ReadTotalLimit(count, timeoutMs) after it started. It sleeps in ppoll
// between bytes (no busy waiting) and retries interrupted calls with the time that is left. A hang-up,
// an unplugged device or any other error ends it at once. Returns the count of bytes received, 0..count.
int ReadWithTimeouts(int fd, std::uint8_t *buffer, int count, int timeoutMs);

// As ReadWithTimeouts, ending at the latest totalLimit after it started.
int ReadWithinLimit(int fd, std::uint8_t *buffer, int count, std::chrono::milliseconds totalLimit);

// Drops every byte of input waiting on fd (opened O_NONBLOCK): what the driver holds (tcflush) and then
// whatever it can still hand over at once (a byte that was on its way into the queue while the flush
// ran), read and thrown away. Never waits; reads at most kDiscardLimitBytes, so a line that never falls
// silent cannot hold the caller.
void DiscardInput(int fd);
constexpr int kDiscardLimitBytes = 16384;

} // namespace vexlor::posix

#pragma once
// The read time-out rule of the port table, shared by every transport: a read ends when count bytes
// have arrived, when the transport's byte interval passes without a further byte after at least one
// byte has arrived, or at the latest 30 ms x count + timeoutMs after it started.
//
// The byte interval belongs to the transport: 30 ms on a serial line; kTcpByteInterval on TCP
// (serial/network_backend.h), where a gateway may hand one reply over in several segments.

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace vexlor {

// Every requested byte adds this to a read's total limit, whatever the transport.
constexpr std::chrono::milliseconds kPerByteAllowance{30};

// The latest end of a read of count bytes with timeoutMs: 30 ms x count + timeoutMs, in 64-bit
// arithmetic so that no count overflows. A negative count or time-out counts as 0.
inline std::chrono::milliseconds ReadTotalLimit(int count, int timeoutMs) {
    const std::int64_t bytes = std::max(count, 0);
    const std::int64_t constant = std::max(timeoutMs, 0);
    return std::chrono::milliseconds(kPerByteAllowance.count() * bytes + constant);
}

} // namespace vexlor

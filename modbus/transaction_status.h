#pragma once
// The result of every request/reply exchange.

#include <cstdint>

namespace vexlor {

using TransactionStatus = std::uint8_t;

constexpr TransactionStatus kStatusOk = 0;      // a reply of the expected length with a correct CRC
constexpr TransactionStatus kStatusNoReply = 1; // fewer than 3 bytes arrived before the read ended
constexpr TransactionStatus kStatusCrc = 2;     // CRC mismatch
constexpr TransactionStatus kStatusLength = 3;  // received length differs from the expected length
constexpr TransactionStatus kStatusNotSent = 4; // the request was not sent (function 03 only)

// One short English phrase for a status code, for the CLI and logs ("CRC mismatch", ...).
const char *TransactionStatusMeaning(TransactionStatus status);

} // namespace vexlor

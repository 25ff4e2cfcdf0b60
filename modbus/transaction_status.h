#pragma once
// The result of every request/reply exchange: the status code of the transactions, and the result
// value an exchange hands back (the status with what the drive or the line said besides).

#include "serial/line_backend.h"

#include <array>
#include <cstdint>
#include <optional>

namespace vexlor {

using TransactionStatus = std::uint8_t;

constexpr TransactionStatus kStatusOk = 0;      // a reply of the expected length with a correct CRC
constexpr TransactionStatus kStatusNoReply = 1; // fewer than 3 bytes arrived before the read ended
constexpr TransactionStatus kStatusCrc = 2;     // CRC mismatch
constexpr TransactionStatus kStatusLength = 3;  // received length differs from the expected length
constexpr TransactionStatus kStatusNotSent = 4; // the request was not sent (function 03 only)

// One short English phrase for a status code, for the CLI and logs ("CRC mismatch", ...).
const char *TransactionStatusMeaning(TransactionStatus status);

// A reply of the right length and CRC that did not answer its request (another slave address or
// function, another byte count, or another register, value or quantity in a write's echo), dropped
// on a line that drops foreign replies: the first six bytes of the request and of that reply.
struct ForeignReply {
    std::array<std::uint8_t, 6> asked{};
    std::array<std::uint8_t, 6> came{};
};

// What one exchange ended with. The status is the transactions' code; the rest never changes it:
// exception is the code of a well-formed exception reply of the drive to the request (the reply still
// counts as failed: 2 or 3); droppedFrom is the last reply the line dropped as foreign before the
// exchange ended (the status then says how the exchange ended: 1 when nothing else came); lineDropped
// is what a Modbus TCP line received but did not hand over when the status is 1 with nothing read (a
// header that is not Modbus TCP, a reply to another request, a frame still arriving at the limit).
struct ExchangeResult {
    TransactionStatus status = kStatusOk;
    std::optional<std::uint8_t> exception;
    std::optional<ForeignReply> droppedFrom;
    std::optional<DroppedInput> lineDropped;

    bool ok() const { return status == kStatusOk; }
    static ExchangeResult Of(TransactionStatus status) {
        ExchangeResult result;
        result.status = status;
        return result;
    }
};

} // namespace vexlor

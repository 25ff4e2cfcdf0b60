#pragma once
// What the drive said when an exchange failed: a drive that refuses a request answers with a short
// exception frame (address, function | 0x80, code, CRC), which the transactions count as a failed reply
// (status 2 or 3) without looking inside. The status codes stay as they are; the operator's lines add the
// exception ("status 2 (CRC mismatch: the drive answered exception 02, illegal data address)").
//
// Every Exchange (modbus/exchange.h) records its outcome for its own thread; a caller that makes several
// exchanges in one call (the parameter read's four blocks, a save's steps) collects them in order with
// a ScopedExchangeObserver.

#include "modbus/transaction_status.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vexlor {

struct ExchangeOutcome {
    TransactionStatus status = kStatusOk;
    std::optional<std::uint8_t> exception; // the code of a well-formed exception reply to the request
    // On a line that drops foreign replies: the slave address of a reply dropped because it did not
    // answer the request (the last one, when there were several).
    std::optional<std::uint8_t> droppedFrom;
};

// The exception code in a reply of received bytes to request: set only when exactly five bytes came
// and they are the exception frame of the request's address and function with a correct CRC.
std::optional<std::uint8_t> ExceptionInReply(const std::uint8_t *request, const std::uint8_t *reply,
                                             int received);

// Called by Exchange after each exchange. Not for other callers.
void NoteExchangeOutcome(const ExchangeOutcome &outcome);

// The outcome of the last exchange made on this thread (status 0 and no exception before the first).
ExchangeOutcome LastExchangeOutcome();

// While it lives, every exchange of this thread is also handed to observer, in order. Observers nest:
// the innermost one gets the outcomes until it ends.
class ScopedExchangeObserver {
  public:
    explicit ScopedExchangeObserver(std::function<void(const ExchangeOutcome &)> observer);
    ~ScopedExchangeObserver();
    ScopedExchangeObserver(const ScopedExchangeObserver &) = delete;
    ScopedExchangeObserver &operator=(const ScopedExchangeObserver &) = delete;

  private:
    friend void NoteExchangeOutcome(const ExchangeOutcome &outcome);
    std::function<void(const ExchangeOutcome &)> observer_;
    ScopedExchangeObserver *previous_;
};

// The meaning of a status for the operator, with the drive's exception when there was one:
//   "CRC mismatch"                                                      (status 2, no exception)
//   "CRC mismatch: the drive answered exception 02, illegal data address" (status 2, exception 02)
std::string StatusMeaningWithException(TransactionStatus status, std::optional<std::uint8_t> exception);

// "status 3 (length mismatch ...: the drive answered exception 03, illegal data value)".
std::string StatusWithException(TransactionStatus status, std::optional<std::uint8_t> exception);

} // namespace vexlor

#pragma once
// What the drive and the line said when an exchange failed, as the operator reads it. A drive that
// refuses a request answers with a short exception frame (address, function | 0x80, code, CRC), which
// the transactions count as a failed reply (status 2 or 3) without looking inside; a line that drops
// foreign replies may have dropped a reply that came but answered another request. The status codes
// stay as they are; these texts add what happened ("status 2 (CRC mismatch: the drive answered
// exception 02, illegal data address)"; "status 1 (a reply from slave 2, not slave 1, was dropped)").
// Every Exchange (modbus/exchange.h) hands both back in its ExchangeResult.

#include "modbus/transaction_status.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vexlor {

// The exception code in a reply of received bytes to request: set only when exactly five bytes came
// and they are the exception frame of the request's address and function with a correct CRC.
std::optional<std::uint8_t> ExceptionInReply(const std::uint8_t *request, const std::uint8_t *reply,
                                             int received);

// What a Modbus TCP line received and dropped:
//   "a header that is not Modbus TCP arrived (protocol 5, length 6); 13 bytes were dropped and the
//    connection closed"
//   "only a reply to another request arrived (transaction 7, not 8); it was dropped"
//   "a reply was still arriving at the time limit (9 of 17 bytes)"
//   "3 bytes arrived, less than a Modbus TCP header"
std::string DroppedInputText(const DroppedInput &dropped);

// What a dropped reply was, against what was asked:
//   "a reply from slave 2, not slave 1, was dropped"
//   "a reply with function 06, not 03, was dropped"
//   "a reply of 6 data bytes, not 8, was dropped"                      (function 03)
//   "the drive echoed register 4002 = 252, not the value written"       (function 06, same register)
//   "the drive echoed register 4003 = 251, not register 4002"           (function 06)
//   "the drive echoed register 2004 and quantity 2, not register 2002 and quantity 2" (function 16)
std::string ForeignReplyText(const ForeignReply &dropped);

// The meaning of a result for the operator:
//   "CRC mismatch"                                                       (status 2, nothing else)
//   "CRC mismatch: the drive answered exception 02, illegal data address" (status 2, exception 02)
//   "a reply from slave 2, not slave 1, was dropped"                      (status 1, a dropped reply)
//   "CRC mismatch; before it, a reply from slave 2, not slave 1, was dropped" (status 2, a dropped one)
//   "a reply was still arriving at the time limit (9 of 17 bytes)"         (status 1 on mbtcp://)
std::string StatusMeaningWithException(const ExchangeResult &result);

// "status 3 (length mismatch: the drive answered exception 03, illegal data value)": the status
// number, then StatusMeaningWithException in brackets.
std::string StatusWithException(const ExchangeResult &result);

} // namespace vexlor

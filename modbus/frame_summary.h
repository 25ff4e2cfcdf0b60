#pragma once
// Plain-language summaries of RTU frames for the traffic log: function, first register, count or value,
// CRC good or bad, exception code and its meaning. Pure functions of the bytes: any bytes, of any
// length, give a summary; nothing is read outside the given buffers.

#include <cstdint>
#include <string>

namespace vexlor {

// The meaning of a Modbus exception code ("illegal data address" for 02, ...); "unknown exception code"
// for a code without a standard meaning.
const char *ExceptionCodeMeaning(std::uint8_t code);

// A request the master sent, e.g. "slave 1, 03 read holding registers, first 3000, count 4, CRC good".
// length may be 0 or more; frames shorter than 4 bytes are named as too short.
std::string SummarizeRequest(const std::uint8_t *frame, int length);

// A reply as it arrived. request (requestLength bytes, may be nullptr / 0) is the request it answers:
// it names the registers of a function 03 reply and notes a reply from another slave or to another
// function. length 0 gives "no reply". Examples: "slave 1, 03 reply, 8 data bytes: 3000=1 3001=16
// 3002=0 3003=9600, CRC good"; "slave 1, exception to 03: code 02 illegal data address, CRC good".
std::string SummarizeReply(const std::uint8_t *frame, int length, const std::uint8_t *request,
                           int requestLength);

} // namespace vexlor

#pragma once
// One request/reply exchange on a port slot, the step every transaction of the tool is made of: put the
// request on the send echo line, send it, read the reply with a time-out, check its length and CRC in
// the order the caller names, put a good reply on the receive echo line, and return a TransactionStatus.
// The main window's transactions (modbus/transactions.h) and the debug console's (console/) are short
// wrappers that choose the texts, the time-out and the order; this is the only place that sends a
// request and reads its reply.
//
// Only length and CRC are checked: a reply of the right length and CRC from another address or with
// another function code passes (unless the line drops foreign replies). An exchange never retries and
// never shows a message.

#include "modbus/echo.h"
#include "modbus/frame_buffer.h"
#include "modbus/transaction_status.h"

#include <cstdint>
#include <string_view>

namespace vexlor {

// A port slot of the serial table and where the echo lines go.
struct ModbusLine {
    int slot = -1;
    EchoSink echo;
    // vexlorctl's own rule, beyond the windows' checks of length and CRC: a reply that does not answer
    // the request (another slave address or function; for 03 another byte count; for 06 and 16 another
    // register, value or quantity in the echo) is dropped, and the read goes on for the rest of its
    // time, so a late reply of another drive or of an earlier write never passes for this one. The
    // result names the dropped reply (ExchangeResult::droppedFrom). The main
    // window and the console leave it off and accept any reply of the right length and CRC.
    bool dropForeignReplies = false;
};

enum class ReplyCheckOrder {
    kCrcThenLength, // the CRC over the expected length first: a short reply gives 2 (3 only when the
                    // stale buffer bytes happen to match)
    kLengthThenCrc, // the length first: a short reply gives 3
};

enum class UnsentRequest {
    kReportNotSent, // WritePort wrote nothing: return kStatusNotSent at once, without a read
    kReadAnyway,    // the result of the write is not looked at: an unsent request shows as 1
};

// How one exchange runs: its texts, its wait and its checks.
struct ExchangeRule {
    std::string_view sendPrefix;    // send echo line: this prefix, then every request byte
    std::string_view receivePrefix; // receive echo line; a "%d" in it stands for the expected length
    int expectedLength = 8;         // bytes the reply must have; also the most the read takes
    int timeoutMs = 0;              // ReadPort's time-out (plus its 30 ms per expected byte)
    ReplyCheckOrder order = ReplyCheckOrder::kLengthThenCrc;
    UnsentRequest unsent = UnsentRequest::kReadAnyway;
    int pauseBeforeReadMs = 0; // a pause between the send and the read (the console's 1 ms)
};

// Where the reply goes. bytes holds at least the rule's expectedLength bytes; it is not cleared here.
// crcLo and crcHi, when given, receive copies of the next-to-last and the last byte received once
// three or more bytes have arrived (the FrameBuffer's rxCrcLo and rxCrcHi).
struct ReplyArea {
    std::uint8_t *bytes = nullptr;
    std::uint8_t *crcLo = nullptr;
    std::uint8_t *crcHi = nullptr;
};

// Settles the line (SettleLineBeforeRequest, serial/quiet_line.h): drops the input waiting on line.slot,
// a late reply or trailing bytes of an earlier exchange, and when the port has just been opened, the
// last exchange on the slot failed, or bytes were waiting, first waits until the line has been quiet
// for 3.5 characters at its rate (at least 2 ms; for at most the rule's timeoutMs). Then sends
// requestLength bytes of request and reads the reply into reply.bytes, and records on the slot whether
// the exchange was good.
// Result status: kStatusOk when exactly expectedLength bytes arrived whose CRC (over all but the last
// two) matches the last two, low byte first; kStatusNoReply when fewer than 3 bytes arrived; kStatusCrc
// or kStatusLength for a reply that fails the check, in the rule's order; kStatusNotSent only with
// kReportNotSent, when WritePort wrote nothing. A failed result carries the drive's exception code when
// the reply was its exception frame; on a line that drops foreign replies it carries the last reply
// dropped (ExchangeResult, modbus/transaction_status.h). The send line is written before the send
// whatever follows; the receive line only on kStatusOk, with the expectedLength reply bytes.
// Longest wait: pauseBeforeReadMs + 30 ms x expectedLength + timeoutMs (ReadPort's rule), after the wait
// for a quiet line when there was one (none on a clean line after a good exchange).
ExchangeResult Exchange(const ModbusLine &line, const std::uint8_t *request, int requestLength,
                        const ExchangeRule &rule, const ReplyArea &reply);

// The two kinds of reply the tool reads.
constexpr int kReadReplyTimeoutMs = 2000; // a function 03 reply, in both windows
constexpr int kWriteReplyLength = 8;      // the drive's answer to function 06 and 16

// A function 03 reply of count registers: expected length (2 x count + 5) in 8 bits, 2000 ms, CRC
// before length. unsent stays kReadAnyway; the caller changes what differs.
ExchangeRule ReadReplyRule(std::string_view sendPrefix, std::string_view receivePrefix, std::uint16_t count);

// A write's reply: 8 bytes within timeoutMs, length before CRC, an unsent request shows as 1.
ExchangeRule WriteReplyRule(std::string_view sendPrefix, std::string_view receivePrefix, int timeoutMs);

// Exchange into a FrameBuffer: clears it, sets rxLength to the rule's expected length, reads into data
// and fills rxCrcLo and rxCrcHi. Result and waits as Exchange.
ExchangeResult ExchangeIntoFrameBuffer(const ModbusLine &line, const std::uint8_t *request, int requestLength,
                                       const ExchangeRule &rule, FrameBuffer &reply);

// Exchange with an 8-byte reply array of its own, dropped afterwards (the echo line shows it). Result
// and waits as Exchange.
ExchangeResult ExchangeForWriteReply(const ModbusLine &line, const std::uint8_t *request, int requestLength,
                                     const ExchangeRule &rule);

} // namespace vexlor

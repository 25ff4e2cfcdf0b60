#include "modbus/exchange.h"

#include "common/modbus_crc16.h"
#include "modbus/drive_exception.h"
#include "modbus/requests.h"
#include "serial/port_table.h"
#include "serial/quiet_line.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

namespace vexlor {
namespace {

// The receive prefix with its "%d" replaced by the expected length.
std::string ReceivePrefix(std::string_view prefix, int expectedLength) {
    std::string out(prefix);
    const std::size_t at = out.find("%d");
    if (at != std::string::npos)
        out.replace(at, 2, std::to_string(expectedLength));
    return out;
}

// The CRC over the expected length, not over what arrived: for a short reply it covers buffer bytes
// this reply did not write, as the drive's own tool has always done.
bool CrcMatches(const std::uint8_t *reply, int received, int expectedLength) {
    return ModbusCrc16(reply, expectedLength - 2) == ReceivedCrc(reply, received);
}

TransactionStatus CheckReply(const std::uint8_t *reply, int received, const ExchangeRule &rule) {
    if (received < 3)
        return kStatusNoReply;
    if (rule.order == ReplyCheckOrder::kCrcThenLength) {
        if (!CrcMatches(reply, received, rule.expectedLength))
            return kStatusCrc;
        if (received != rule.expectedLength)
            return kStatusLength;
        return kStatusOk;
    }
    if (received != rule.expectedLength)
        return kStatusLength;
    if (!CrcMatches(reply, received, rule.expectedLength))
        return kStatusCrc;
    return kStatusOk;
}

// Whether a reply that passed length and CRC answers this request: the same slave and function; a read
// reply carries the byte count asked for, a write's echo the register and value (06) or register and
// quantity (16) of the request.
bool Answers(const std::uint8_t *request, const std::uint8_t *reply) {
    if (reply[0] != request[0] || reply[1] != request[1])
        return false;
    if (request[1] == kFunctionRead)
        return reply[2] == static_cast<std::uint8_t>(2 * (request[4] << 8 | request[5]));
    return std::equal(request + 2, request + 6, reply + 2);
}

// Reads on after a foreign reply for what is left of the exchange's time (30 ms x expected length +
// time-out from the first read's start), until a reply that answers the request, a failed one, or the
// end. The foreign bytes are dropped.
int ReadPastForeignReplies(const ModbusLine &line, const std::uint8_t *request, const ExchangeRule &rule,
                           const ReplyArea &reply, std::chrono::steady_clock::time_point readStart,
                           int received, TransactionStatus &status,
                           std::optional<ForeignReply> &droppedFrom) {
    const auto perByte = std::chrono::milliseconds(30 * rule.expectedLength);
    const auto deadline = readStart + perByte + std::chrono::milliseconds(rule.timeoutMs);
    while (status == kStatusOk && !Answers(request, reply.bytes)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now() - perByte);
        droppedFrom.emplace();
        std::copy_n(request, 6, droppedFrom->asked.begin());
        std::copy_n(reply.bytes, 6, droppedFrom->came.begin());
        std::fill(reply.bytes, reply.bytes + rule.expectedLength, 0);
        if (deadline <= std::chrono::steady_clock::now()) {
            status = kStatusNoReply;
            return 0;
        }
        received = ReadPort(line.slot, reply.bytes, rule.expectedLength,
                            static_cast<int>(std::max<std::int64_t>(0, left.count())));
        status = CheckReply(reply.bytes, received, rule);
    }
    return received;
}

} // namespace

ExchangeResult Exchange(const ModbusLine &line, const std::uint8_t *request, int requestLength,
                        const ExchangeRule &rule, const ReplyArea &reply) {
    line.echo.Send(EchoLine(rule.sendPrefix, request, requestLength));
    // Whatever is waiting now belongs to an earlier exchange (a late reply, trailing bytes): dropped, so
    // it is never taken for this request's reply; and when the line may still be carrying such bytes
    // (just opened, the last exchange failed, bytes were waiting) the request waits for it to fall quiet.
    SettleLineBeforeRequest(line.slot, rule.timeoutMs);
    const int written = WritePort(line.slot, request, requestLength);
    if (written == 0 && rule.unsent == UnsentRequest::kReportNotSent) {
        NoteExchangeEnded(line.slot, false);
        return ExchangeResult::Of(kStatusNotSent);
    }
    if (rule.pauseBeforeReadMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(rule.pauseBeforeReadMs));
    const auto readStart = std::chrono::steady_clock::now();
    int received = ReadPort(line.slot, reply.bytes, rule.expectedLength, rule.timeoutMs);
    TransactionStatus status = CheckReply(reply.bytes, received, rule);
    std::optional<ForeignReply> droppedFrom;
    if (line.dropForeignReplies)
        received =
            ReadPastForeignReplies(line, request, rule, reply, readStart, received, status, droppedFrom);
    if (received >= 3) {
        if (reply.crcLo)
            *reply.crcLo = reply.bytes[received - 2];
        if (reply.crcHi)
            *reply.crcHi = reply.bytes[received - 1];
    }
    NoteExchangeEnded(line.slot, status == kStatusOk);
    if (status == kStatusOk)
        line.echo.Receive(EchoLine(ReceivePrefix(rule.receivePrefix, rule.expectedLength), reply.bytes,
                                   rule.expectedLength));
    ExchangeResult result = ExchangeResult::Of(status);
    if (status != kStatusOk)
        result.exception = ExceptionInReply(request, reply.bytes, received);
    result.droppedFrom = droppedFrom;
    // Nothing came that the line handed over; a network line may still have received (and dropped) a
    // frame, which the result names instead of "no reply".
    if (status == kStatusNoReply && received == 0)
        if (const DroppedInput lost = PortDroppedInput(line.slot); lost.kind != DroppedInput::Kind::kNone)
            result.lineDropped = lost;
    return result;
}

ExchangeRule ReadReplyRule(std::string_view sendPrefix, std::string_view receivePrefix, std::uint16_t count) {
    ExchangeRule rule;
    rule.sendPrefix = sendPrefix;
    rule.receivePrefix = receivePrefix;
    rule.expectedLength = ExpectedReadReplyLength(count);
    rule.timeoutMs = kReadReplyTimeoutMs;
    rule.order = ReplyCheckOrder::kCrcThenLength;
    return rule;
}

ExchangeRule WriteReplyRule(std::string_view sendPrefix, std::string_view receivePrefix, int timeoutMs) {
    ExchangeRule rule;
    rule.sendPrefix = sendPrefix;
    rule.receivePrefix = receivePrefix;
    rule.expectedLength = kWriteReplyLength;
    rule.timeoutMs = timeoutMs;
    rule.order = ReplyCheckOrder::kLengthThenCrc;
    return rule;
}

ExchangeResult ExchangeIntoFrameBuffer(const ModbusLine &line, const std::uint8_t *request, int requestLength,
                                       const ExchangeRule &rule, FrameBuffer &reply) {
    reply.Clear();
    reply.rxLength = static_cast<std::uint8_t>(rule.expectedLength);
    return Exchange(line, request, requestLength, rule,
                    ReplyArea{reply.data, &reply.rxCrcLo, &reply.rxCrcHi});
}

ExchangeResult ExchangeForWriteReply(const ModbusLine &line, const std::uint8_t *request, int requestLength,
                                     const ExchangeRule &rule) {
    std::uint8_t reply[kWriteReplyLength] = {};
    return Exchange(line, request, requestLength, rule, ReplyArea{reply});
}

} // namespace vexlor

#include "modbus/exchange.h"

#include "modbus/crc16.h"
#include "modbus/drive_exception.h"
#include "modbus/requests.h"
#include "serial/port_table.h"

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

} // namespace

TransactionStatus Exchange(const ModbusLine &line, const std::uint8_t *request, int requestLength,
                           const ExchangeRule &rule, const ReplyArea &reply) {
    line.echo.Send(EchoLine(rule.sendPrefix, request, requestLength));
    // Whatever is waiting now belongs to an earlier exchange (a late reply, trailing bytes): dropped, so
    // it is never taken for this request's reply.
    PurgePortInput(line.slot);
    const int written = WritePort(line.slot, request, requestLength);
    if (written == 0 && rule.unsent == UnsentRequest::kReportNotSent) {
        NoteExchangeOutcome({kStatusNotSent, std::nullopt});
        return kStatusNotSent;
    }
    if (rule.pauseBeforeReadMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(rule.pauseBeforeReadMs));
    const int received = ReadPort(line.slot, reply.bytes, rule.expectedLength, rule.timeoutMs);
    if (received >= 3) {
        if (reply.crcLo)
            *reply.crcLo = reply.bytes[received - 2];
        if (reply.crcHi)
            *reply.crcHi = reply.bytes[received - 1];
    }
    const TransactionStatus status = CheckReply(reply.bytes, received, rule);
    NoteExchangeOutcome(
        {status, status == kStatusOk ? std::nullopt : ExceptionInReply(request, reply.bytes, received)});
    if (status == kStatusOk)
        line.echo.Receive(EchoLine(ReceivePrefix(rule.receivePrefix, rule.expectedLength), reply.bytes,
                                   rule.expectedLength));
    return status;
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

TransactionStatus ExchangeIntoFrameBuffer(const ModbusLine &line, const std::uint8_t *request,
                                          int requestLength, const ExchangeRule &rule, FrameBuffer &reply) {
    reply.Clear();
    reply.rxLength = static_cast<std::uint8_t>(rule.expectedLength);
    return Exchange(line, request, requestLength, rule,
                    ReplyArea{reply.data, &reply.rxCrcLo, &reply.rxCrcHi});
}

TransactionStatus ExchangeForWriteReply(const ModbusLine &line, const std::uint8_t *request,
                                        int requestLength, const ExchangeRule &rule) {
    std::uint8_t reply[kWriteReplyLength] = {};
    return Exchange(line, request, requestLength, rule, ReplyArea{reply});
}

} // namespace vexlor

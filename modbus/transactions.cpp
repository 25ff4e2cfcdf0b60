/*
 * Builds a request frame, picks the rule for its reply and leaves sending, reading and checking to
 * the shared exchange functions. The first three functions return the full result; the last three
 * call them and pass on only the status. No state is kept between calls.
 */
#include "modbus/transactions.h"

#include "modbus/requests.h"

namespace vexlor {

ExchangeResult ReadRegisters(const ModbusLine &line, std::uint8_t slave, std::uint16_t firstRegister,
                             std::uint16_t count, FrameBuffer &reply) {
    std::uint8_t request[8];
    BuildReadRequest(slave, firstRegister, count, request);
    // The register count sets the expected length: 4 registers make 3 header bytes, 8 data bytes
    // and 2 CRC bytes, 13 in all.
    ExchangeRule rule = ReadReplyRule("发送功能码[03]:", "返回03[%d]:", count);
    rule.unsent = UnsentRequest::kReportNotSent;
    return ExchangeIntoFrameBuffer(line, request, 8, rule, reply);
}

ExchangeResult WriteRegister(const ModbusLine &line, std::uint8_t slave, std::uint16_t reg, std::uint16_t value,
                             int timeoutMs) {
    std::uint8_t request[8];
    BuildWriteSingleRequest(slave, reg, value, request);
    return ExchangeForWriteReply(
        line, request, 8, WriteReplyRule("Send[Function Code:06]:", "Function Code06[%d]:", timeoutMs));
}

ExchangeResult WriteRegisterPair(const ModbusLine &line, std::uint8_t slave, std::uint16_t firstRegister,
                                 FrameBuffer &request, int timeoutMs) {
    // Must run before the exchange, which takes txLength from the same buffer: 7 header bytes, 4
    // data bytes and 2 CRC bytes make 13.
    BuildWriteMultipleRequest(slave, firstRegister, 2, request);
    return ExchangeForWriteReply(line, request.data, request.txLength,
                                 WriteReplyRule("Send[Function Code16]:", "Function Code16[%d]:", timeoutMs));
}

TransactionStatus ReadHoldingRegisters(const ModbusLine &line, std::uint8_t slave,
                                       std::uint16_t firstRegister, std::uint16_t count, FrameBuffer &reply,
                                       std::uint8_t &sendStatus) {
    const TransactionStatus status = ReadRegisters(line, slave, firstRegister, count, reply).status;
    // Tells only whether the request went out: statuses 1, 2 and 3 all give 0 here, so a 0 does
    // not mean that the read succeeded.
    sendStatus = status == kStatusNotSent ? kStatusNotSent : kStatusOk;
    return status;
}

TransactionStatus WriteSingleRegister(const ModbusLine &line, std::uint8_t slave, std::uint16_t reg,
                                      std::uint16_t value, int timeoutMs) {
    return WriteRegister(line, slave, reg, value, timeoutMs).status;
}

TransactionStatus WriteMultipleRegisters(const ModbusLine &line, std::uint8_t slave,
                                         std::uint16_t firstRegister, FrameBuffer &request, int timeoutMs) {
    return WriteRegisterPair(line, slave, firstRegister, request, timeoutMs).status;
}

} // namespace vexlor

#include "modbus/transactions.h"

#include "modbus/requests.h"

namespace vexlor {

TransactionStatus ReadHoldingRegisters(const ModbusLine &line, std::uint8_t slave,
                                       std::uint16_t firstRegister, std::uint16_t count, FrameBuffer &reply,
                                       std::uint8_t &sendStatus) {
    sendStatus = kStatusOk;
    std::uint8_t request[8];
    BuildReadRequest(slave, firstRegister, count, request);
    ExchangeRule rule = ReadReplyRule("发送功能码[03]:", "返回03[%d]:", count);
    rule.unsent = UnsentRequest::kReportNotSent;
    const TransactionStatus status = ExchangeIntoFrameBuffer(line, request, 8, rule, reply);
    if (status == kStatusNotSent)
        sendStatus = kStatusNotSent;
    return status;
}

TransactionStatus WriteSingleRegister(const ModbusLine &line, std::uint8_t slave, std::uint16_t reg,
                                      std::uint16_t value, int timeoutMs) {
    std::uint8_t request[8];
    BuildWriteSingleRequest(slave, reg, value, request);
    return ExchangeForWriteReply(
        line, request, 8, WriteReplyRule("Send[Function Code:06]:", "Function Code06[%d]:", timeoutMs));
}

TransactionStatus WriteMultipleRegisters(const ModbusLine &line, std::uint8_t slave,
                                         std::uint16_t firstRegister, FrameBuffer &request, int timeoutMs) {
    BuildWriteMultipleRequest(slave, firstRegister, 2, request);
    return ExchangeForWriteReply(line, request.data, request.txLength,
                                 WriteReplyRule("Send[Function Code16]:", "Function Code16[%d]:", timeoutMs));
}

} // namespace vexlor

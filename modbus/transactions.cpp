#include "modbus/transactions.h"

#include "modbus/crc16.h"
#include "modbus/requests.h"
#include "serial/port_table.h"

namespace vexlor {
namespace {

// Checks of an 8-byte write reply: length before CRC.
TransactionStatus CheckWriteReply(const std::uint8_t reply[8], int n) {
    if (n < 3)
        return kStatusNoReply;
    if (n != 8)
        return kStatusLength;
    if (ModbusCrc16(reply, 6) != ReceivedCrc(reply, 8))
        return kStatusCrc;
    return kStatusOk;
}

TransactionStatus ReadWriteReply(const ModbusLine &line, const char *receivePrefix, int timeoutMs) {
    std::uint8_t reply[8] = {};
    const int n = ReadPort(line.slot, reply, 8, timeoutMs);
    const TransactionStatus status = CheckWriteReply(reply, n);
    if (status == kStatusOk)
        line.echo.Receive(EchoLine(receivePrefix, reply, 8));
    return status;
}

} // namespace

TransactionStatus ReadHoldingRegisters(const ModbusLine &line, std::uint8_t slave,
                                       std::uint16_t firstRegister, std::uint16_t count, FrameBuffer &reply,
                                       std::uint8_t &sendStatus) {
    sendStatus = kStatusOk;
    std::uint8_t request[8];
    BuildReadRequest(slave, firstRegister, count, request);
    reply.Clear();
    reply.rxLength = ExpectedReadReplyLength(count);
    line.echo.Send(EchoLine("发送功能码[03]:", request, 8));
    if (WritePort(line.slot, request, 8) == 0) {
        sendStatus = kStatusNotSent;
        return kStatusNotSent;
    }
    const int n = ReadPort(line.slot, reply.data, reply.rxLength, kReadReplyTimeoutMs);
    if (n < 3)
        return kStatusNoReply;
    reply.rxCrcLo = reply.data[n - 2];
    reply.rxCrcHi = reply.data[n - 1];
    // The CRC is taken over the expected length, not over what arrived.
    const std::uint16_t crc = ModbusCrc16(reply.data, reply.rxLength - 2);
    if (crc != (reply.rxCrcHi << 8 | reply.rxCrcLo))
        return kStatusCrc;
    if (n != reply.rxLength)
        return kStatusLength;
    line.echo.Receive(EchoLineWithLength("返回03[", reply.rxLength, "]:", reply.data, reply.rxLength));
    return kStatusOk;
}

TransactionStatus WriteSingleRegister(const ModbusLine &line, std::uint8_t slave, std::uint16_t reg,
                                      std::uint16_t value, int timeoutMs) {
    std::uint8_t request[8];
    BuildWriteSingleRequest(slave, reg, value, request);
    line.echo.Send(EchoLine("Send[Function Code:06]:", request, 8));
    WritePort(line.slot, request, 8);
    return ReadWriteReply(line, "Function Code06[8]:", timeoutMs);
}

TransactionStatus WriteMultipleRegisters(const ModbusLine &line, std::uint8_t slave,
                                         std::uint16_t firstRegister, FrameBuffer &request, int timeoutMs) {
    BuildWriteMultipleRequest(slave, firstRegister, 2, request);
    line.echo.Send(EchoLine("Send[Function Code16]:", request.data, request.txLength));
    WritePort(line.slot, request.data, request.txLength);
    return ReadWriteReply(line, "Function Code16[8]:", timeoutMs);
}

} // namespace vexlor

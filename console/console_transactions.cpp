#include "console/console_transactions.h"

#include "modbus/crc16.h"
#include "modbus/requests.h"
#include "serial/port_table.h"

#include <chrono>
#include <string>
#include <thread>

namespace vexlor {
namespace {

TransactionStatus ReadEightByteReply(const ModbusLine &line, const char *receivePrefix) {
    std::uint8_t reply[8] = {};
    const int n = ReadPort(line.slot, reply, 8, kConsoleWriteTimeoutMs);
    if (n < 3)
        return kStatusNoReply;
    const std::uint16_t crc = ModbusCrc16(reply, 6);
    if (n != 8)
        return kStatusLength;
    if (crc != ReceivedCrc(reply, 8))
        return kStatusCrc;
    line.echo.Receive(EchoLine(receivePrefix, reply, 8));
    return kStatusOk;
}

} // namespace

TransactionStatus Read03(const ModbusLine &line, std::uint8_t address, std::uint16_t firstRegister,
                         std::uint16_t count, FrameBuffer &reply) {
    std::uint8_t request[8];
    BuildReadRequest(address, firstRegister, count, request);
    reply.Clear();
    reply.rxLength = ExpectedReadReplyLength(count);
    const int expected = reply.rxLength;
    line.echo.Send(EchoLine("发送码[03]:", request, 8));
    WritePort(line.slot, request, 8);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const int n = ReadPort(line.slot, reply.data, expected, kReadReplyTimeoutMs);
    if (n < 3)
        return kStatusNoReply;
    reply.rxCrcHi = reply.data[n - 1];
    reply.rxCrcLo = reply.data[n - 2];
    const std::uint16_t crc = ModbusCrc16(reply.data, expected - 2);
    if (crc != (reply.rxCrcHi << 8 | reply.rxCrcLo))
        return kStatusCrc;
    if (n != expected)
        return kStatusLength;
    line.echo.Receive(EchoLineWithLength("返回码03[", expected, "]:", reply.data, expected));
    return kStatusOk;
}

TransactionStatus Write06(const ModbusLine &line, std::uint8_t address, std::uint16_t reg,
                          std::uint16_t value) {
    std::uint8_t request[8];
    BuildWriteSingleRequest(address, reg, value, request);
    line.echo.Send(EchoLine("发送码[06]:", request, 8));
    WritePort(line.slot, request, 8);
    return ReadEightByteReply(line, "返回码06[8]:");
}

TransactionStatus Write16(const ModbusLine &line, std::uint8_t address, std::uint16_t firstRegister,
                          std::uint16_t count, FrameBuffer &request) {
    if (!BuildWriteMultipleRequest(address, firstRegister, count, request)) {
        line.echo.Send("发送码16]: not sent, " + std::to_string(count) + " registers do not fit one request");
        return kStatusNotSent;
    }
    line.echo.Send(EchoLine("发送码16]:", request.data, request.txLength));
    WritePort(line.slot, request.data, request.txLength);
    return ReadEightByteReply(line, "返回码16[8]:");
}

} // namespace vexlor

/*
 * Each exchange builds its request, chooses a reply rule with the console's echo texts and hands
 * both to the shared exchange functions, which do the sending and checking. The read leaves its
 * reply in the caller's buffer, while the writes return only the result.
 */
#include "console/console_transactions.h"

#include "modbus/requests.h"

#include <string>

namespace vexlor {

ExchangeResult Read03(const ModbusLine &line, std::uint8_t address, std::uint16_t firstRegister,
                      std::uint16_t count, FrameBuffer &reply) {
    // Address, function code, first register, count and CRC take 1 + 1 + 2 + 2 + 2 = 8 bytes.
    std::uint8_t request[8];
    BuildReadRequest(address, firstRegister, count, request);
    ExchangeRule rule = ReadReplyRule("发送码[03]:", "返回码03[%d]:", count);
    rule.pauseBeforeReadMs = 1;
    return ExchangeIntoFrameBuffer(line, request, 8, rule, reply);
}

ExchangeResult Write06(const ModbusLine &line, std::uint8_t address, std::uint16_t reg, std::uint16_t value) {
    std::uint8_t request[8];
    BuildWriteSingleRequest(address, reg, value, request);
    return ExchangeForWriteReply(line, request, 8,
                                 WriteReplyRule("发送码[06]:", "返回码06[%d]:", kConsoleWriteTimeoutMs));
}

ExchangeResult Write16(const ModbusLine &line, std::uint8_t address, std::uint16_t firstRegister,
                       std::uint16_t count, FrameBuffer &request) {
    // The return inside keeps request.txLength from being used below unless the frame was built.
    if (!BuildWriteMultipleRequest(address, firstRegister, count, request)) {
        line.echo.Send("发送码16]: not sent, " + std::to_string(count) + " registers do not fit one request");
        return ExchangeResult::Of(kStatusNotSent);
    }
    return ExchangeForWriteReply(line, request.data, request.txLength,
                                 WriteReplyRule("发送码16]:", "返回码16[%d]:", kConsoleWriteTimeoutMs));
}

} // namespace vexlor

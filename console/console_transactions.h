#pragma once
// The debug console's own three exchanges. They share the frames and checks of the main window's
// transactions but have their own echo texts, time-outs and arguments:
//   function 03: send "发送码[03]:", pause 1 ms, read with 2000 ms, receive "返回码03[L]:"; the result
//                of the write is not looked at (no status 4);
//   function 06: send "发送码[06]:", read 8 bytes with 500 ms, receive "返回码06[8]:";
//   function 16: send "发送码16]:" (no opening bracket), any count of registers, read with 500 ms,
//                receive "返回码16[8]:".
// They return the exchange's result (ExchangeResult: status 0..3, 4 only for a Write16 that does not
// fit one request, the drive's exception, a dropped foreign reply) and never show a message.

#include "modbus/frame_buffer.h"
#include "modbus/transactions.h"

#include <cstdint>

namespace vexlor {

constexpr int kConsoleWriteTimeoutMs = 500;

// Reads count registers. The expected length L = (2 x count + 5) in 8 bits always fits the buffer's data
// area; a count above 125 wraps to a short expected length and ends with status 1 (or a CRC mismatch).
// Checks the CRC over L - 2 bytes before the length. Longest wait: 1 ms + 30 ms x L + 2000 ms.
ExchangeResult Read03(const ModbusLine &line, std::uint8_t address, std::uint16_t firstRegister,
                      std::uint16_t count, FrameBuffer &reply);

// Writes one register. Checks length before CRC; the echo is not compared with the request.
// Longest wait: 240 ms + 500 ms.
ExchangeResult Write06(const ModbusLine &line, std::uint8_t address, std::uint16_t reg, std::uint16_t value);

// Writes count registers whose 2 x count data bytes the caller put at request.data[7..]. A count whose
// request would not fit the data area (see BuildWriteMultipleRequest) is not sent: the send line names the
// refusal and the result is kStatusNotSent. Longest wait: 240 ms + 500 ms.
ExchangeResult Write16(const ModbusLine &line, std::uint8_t address, std::uint16_t firstRegister,
                       std::uint16_t count, FrameBuffer &request);

} // namespace vexlor

#pragma once
// The main window's three request/reply exchanges. Each builds its request, puts it on the send echo
// line, sends it on the line's port slot, reads the reply with a time-out, checks length and CRC, puts a
// good reply on the receive echo line and returns a TransactionStatus. They never retry and never show
// a message; the receive line is written only on success.
//
// Each is one Exchange (modbus/exchange.h) with its own texts and time-out. Only length and CRC of a
// reply are checked. The order of the checks differs: the read checks the CRC (over the expected length)
// before the length, so a short reply to a read gives 2; the writes check the length first, so a short
// reply to a write gives 3.

#include "modbus/exchange.h"
#include "modbus/frame_buffer.h"
#include "modbus/register_values.h"
#include "modbus/transaction_status.h"

#include <cstdint>

namespace vexlor {

// Function 03. sendStatus is set to 0, and to 4 when WritePort wrote nothing (then 4 is returned at once,
// without a read). The reply buffer is cleared before the read; on status 0 the reply frame lies in
// reply.data from byte 0 (address, 03, byte count, register values high byte first).
// Longest wait: 30 ms x (2N + 5) + 2000 ms. Receive line: "返回03[L]:" and the L reply bytes.
TransactionStatus ReadHoldingRegisters(const ModbusLine &line, std::uint8_t slave,
                                       std::uint16_t firstRegister, std::uint16_t count, FrameBuffer &reply,
                                       std::uint8_t &sendStatus);

// Function 06. The result of the write is not looked at: an unsent request shows as 1 from the read.
// Longest wait: 240 ms + timeoutMs. Send line "Send[Function Code:06]:", receive line "Function Code06[8]:".
TransactionStatus WriteSingleRegister(const ModbusLine &line, std::uint8_t slave, std::uint16_t reg,
                                      std::uint16_t value, int timeoutMs);

// Function 16 of two registers (firstRegister and the next); the caller has put the four data bytes
// into request.data[7..10] (PutValue32). Fills the header, CRC and txLength (13).
// Longest wait: 240 ms + timeoutMs. Send line "Send[Function Code16]:", receive line "Function Code16[8]:".
TransactionStatus WriteMultipleRegisters(const ModbusLine &line, std::uint8_t slave,
                                         std::uint16_t firstRegister, FrameBuffer &request, int timeoutMs);

} // namespace vexlor

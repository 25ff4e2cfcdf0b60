#pragma once
// The main window's three request/reply exchanges. Each builds its request, puts it on the send echo
// line, sends it on the line's port slot, reads the reply with a time-out, checks length and CRC, puts a
// good reply on the receive echo line and returns its result. They never retry and never show a
// message; the receive line is written only on success.
//
// Each is one Exchange (modbus/exchange.h) with its own texts and time-out. Only length and CRC of a
// reply are checked. The order of the checks differs: the read checks the CRC (over the expected length)
// before the length, so a short reply to a read gives 2; the writes check the length first, so a short
// reply to a write gives 3.
//
// ReadRegisters, WriteRegister and WriteRegisterPair return the whole ExchangeResult (status, the drive's
// exception, a dropped foreign reply): the procedures of drive/ use them. ReadHoldingRegisters,
// WriteSingleRegister and WriteMultipleRegisters are the window's forms of the same exchanges, which
// return the status alone.

#include "modbus/exchange.h"
#include "modbus/frame_buffer.h"
#include "modbus/register_values.h"
#include "modbus/transaction_status.h"

#include <cstdint>

namespace vexlor {

// Function 03. Status 4 (kStatusNotSent) when WritePort wrote nothing, at once, without a read. The
// reply buffer is cleared before the read; on status 0 the reply frame lies in reply.data from byte 0
// (address, 03, byte count, register values high byte first).
// Longest wait: 30 ms x (2N + 5) + 2000 ms. Receive line: "返回03[L]:" and the L reply bytes.
ExchangeResult ReadRegisters(const ModbusLine &line, std::uint8_t slave, std::uint16_t firstRegister,
                             std::uint16_t count, FrameBuffer &reply);

// Function 06. The result of the write is not looked at: an unsent request shows as 1 from the read.
// Longest wait: 240 ms + timeoutMs. Send line "Send[Function Code:06]:", receive line "Function Code06[8]:".
ExchangeResult WriteRegister(const ModbusLine &line, std::uint8_t slave, std::uint16_t reg, std::uint16_t value,
                             int timeoutMs);

// Function 16 of two registers (firstRegister and the next); the caller has put the four data bytes
// into request.data[7..10] (PutValue32). Fills the header, CRC and txLength (13).
// Longest wait: 240 ms + timeoutMs. Send line "Send[Function Code16]:", receive line "Function Code16[8]:".
ExchangeResult WriteRegisterPair(const ModbusLine &line, std::uint8_t slave, std::uint16_t firstRegister,
                                 FrameBuffer &request, int timeoutMs);

// ReadRegisters' status. sendStatus is set to 0, and to 4 when the request was not sent.
TransactionStatus ReadHoldingRegisters(const ModbusLine &line, std::uint8_t slave,
                                       std::uint16_t firstRegister, std::uint16_t count, FrameBuffer &reply,
                                       std::uint8_t &sendStatus);

// WriteRegister's status.
TransactionStatus WriteSingleRegister(const ModbusLine &line, std::uint8_t slave, std::uint16_t reg,
                                      std::uint16_t value, int timeoutMs);

// WriteRegisterPair's status.
TransactionStatus WriteMultipleRegisters(const ModbusLine &line, std::uint8_t slave,
                                         std::uint16_t firstRegister, FrameBuffer &request, int timeoutMs);

} // namespace vexlor

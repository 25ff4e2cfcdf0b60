#pragma once
// The tool's master in the round-trip benchmarks: a port of the port table and the transactions, as the
// main window uses them (both echo lines formatted for every exchange, into a count here).

#include "modbus/register_values.h"
#include "modbus/transactions.h"
#include "serial/port_table.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace vexlor::bench {

class ToolMaster {
  public:
    // Holds the port of slot (from the port table; negative when it could not be opened) and closes it
    // at the end.
    explicit ToolMaster(int slot) {
        line_.slot = slot;
        line_.echo.sendLine = [this](const std::string &l) { echoBytes_ += l.size(); };
        line_.echo.receiveLine = [this](const std::string &l) { echoBytes_ += l.size(); };
    }
    ~ToolMaster() { ClosePort(line_.slot); }
    ToolMaster(const ToolMaster &) = delete;
    ToolMaster &operator=(const ToolMaster &) = delete;

    bool open() const { return line_.slot >= 0; }

    // A function 03 read of count registers from first; true when the drive answered it.
    bool ReadRegisters(std::uint8_t slave, std::uint16_t first, std::uint16_t count) {
        std::uint8_t sendStatus = 0;
        return ReadHoldingRegisters(line_, slave, first, count, reply_, sendStatus) == kStatusOk;
    }
    // A function 16 write of the 32-bit value to the two registers from first; true when the drive
    // answered within timeoutMs.
    bool WriteValue32(std::uint8_t slave, std::uint16_t first, std::uint32_t value, int timeoutMs) {
        PutValue32(request_, value);
        return WriteMultipleRegisters(line_, slave, first, request_, timeoutMs) == kStatusOk;
    }

  private:
    ModbusLine line_;
    FrameBuffer reply_, request_;
    std::size_t echoBytes_ = 0;
};

} // namespace vexlor::bench

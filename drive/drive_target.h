#pragma once
// The drive a procedure talks to: the line it hangs on and its slave address. The window and the shell
// make one at their edge (the window from its address box, the shell from --slave), so the procedures
// below take a number and never parse an address themselves.

#include "modbus/exchange.h"

#include <cstdint>

namespace vexlor {

struct DriveTarget {
    ModbusLine line;
    std::uint8_t slave = 0; // 1..247; 0 is the broadcast address, only where the operator named it
};

} // namespace vexlor

#pragma once
// The Modbus CRC-16 lives in common/ so that the Modbus TCP transport of serial/ can put it on the
// frames it hands the core; the Modbus layer reaches it here.
#include "common/modbus_crc16.h"

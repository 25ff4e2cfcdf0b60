#include "modbus/requests.h"

#include "common/modbus_crc16.h"

namespace vexlor {
namespace {

std::uint8_t Hi(std::uint16_t v) {
    return static_cast<std::uint8_t>(v >> 8);
}
std::uint8_t Lo(std::uint16_t v) {
    return static_cast<std::uint8_t>(v & 0xFFu);
}

// The six bytes every request starts with: address, function, then two words high byte first.
void PutHeader(std::uint8_t *out, std::uint8_t slave, std::uint8_t function, std::uint16_t a,
               std::uint16_t b) {
    out[0] = slave;
    out[1] = function;
    out[2] = Hi(a);
    out[3] = Lo(a);
    out[4] = Hi(b);
    out[5] = Lo(b);
}

void BuildEightByteRequest(std::uint8_t slave, std::uint8_t function, std::uint16_t a, std::uint16_t b,
                           std::uint8_t out[8]) {
    PutHeader(out, slave, function, a, b);
    const std::uint16_t crc = ModbusCrc16(out, 6);
    out[6] = Lo(crc);
    out[7] = Hi(crc);
}

} // namespace

void BuildReadRequest(std::uint8_t slave, std::uint16_t firstRegister, std::uint16_t count,
                      std::uint8_t out[8]) {
    BuildEightByteRequest(slave, kFunctionRead, firstRegister, count, out);
}

void BuildWriteSingleRequest(std::uint8_t slave, std::uint16_t reg, std::uint16_t value,
                             std::uint8_t out[8]) {
    BuildEightByteRequest(slave, kFunctionWriteSingle, reg, value, out);
}

bool BuildWriteMultipleRequest(std::uint8_t slave, std::uint16_t firstRegister, std::uint16_t count,
                               FrameBuffer &request) {
    const std::uint8_t byteCount = static_cast<std::uint8_t>(2u * (count & 0xFFu));
    if (9 + byteCount > FrameBuffer::kDataSize)
        return false;
    std::uint8_t *d = request.data;
    PutHeader(d, slave, kFunctionWriteMultiple, firstRegister, count);
    d[6] = byteCount;
    const std::uint16_t crc = ModbusCrc16(d, 7 + byteCount);
    request.txCrcLo = Lo(crc);
    request.txCrcHi = Hi(crc);
    d[7 + byteCount] = request.txCrcLo;
    d[8 + byteCount] = request.txCrcHi;
    request.txLength = static_cast<std::uint8_t>(byteCount + 9);
    return true;
}

} // namespace vexlor

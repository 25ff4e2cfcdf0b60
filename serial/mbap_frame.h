#pragma once
// Modbus TCP frames (MBAP header + PDU) and their RTU counterparts, for the mbtcp:// line.
//   MBAP: transaction id (2 bytes), protocol id 0 (2), length = 1 + PDU size (2), unit id (1), PDU.
//   RTU:  address, PDU, CRC-16 (low byte first).
// All multi-byte header fields travel high byte first.

#include <cstdint>
#include <optional>
#include <vector>

namespace vexlor::mbap {

constexpr int kHeaderSize = 7;     // through the unit id
constexpr int kMaxPduSize = 253;   // the largest Modbus PDU
constexpr int kMinLengthField = 2; // unit id and function code
constexpr int kMaxLengthField = 1 + kMaxPduSize;
constexpr int kMaxFrameSize = kHeaderSize - 1 + kMaxLengthField;

// The MBAP frame for an RTU request (address, PDU, CRC) with transaction id tid; nothing when the
// frame is shorter than 4 bytes, its CRC is wrong, or its PDU is longer than a Modbus PDU can be.
std::optional<std::vector<std::uint8_t>> WrapRtuRequest(const std::uint8_t *rtu, int length,
                                                        std::uint16_t tid);

struct Header {
    std::uint16_t transactionId;
    std::uint16_t protocolId;
    std::uint16_t length; // unit id + PDU
    std::uint8_t unitId;
};

// The header at the start of bytes (at least kHeaderSize of them).
Header ReadHeader(const std::uint8_t *bytes);

// Whether a header can start a Modbus TCP frame: protocol 0, length 2..254.
bool PlausibleHeader(const Header &header);

// The RTU frame for a complete MBAP frame (header and header.length - 1 PDU bytes): unit id, PDU,
// and the CRC computed over them.
std::vector<std::uint8_t> RtuFrameOf(const std::uint8_t *frame, const Header &header);

} // namespace vexlor::mbap

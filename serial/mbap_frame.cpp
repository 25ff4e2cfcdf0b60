/*
 * Translates between Modbus RTU frames and MBAP frames, keeping no state between calls. Going out,
 * the CRC is checked and dropped; coming back, ReadHeader decodes the header, PlausibleHeader
 * judges it, and RtuFrameOf computes a fresh CRC. RtuFrameOf uses header.length unchecked, so the
 * header must be judged first.
 */
#include "serial/mbap_frame.h"

#include "common/modbus_crc16.h"

namespace vexlor::mbap {

std::optional<std::vector<std::uint8_t>> WrapRtuRequest(const std::uint8_t *rtu, int length,
                                                        std::uint16_t tid) {
    // The length test comes first, so the CRC is never computed over a negative count.
    if (length < 4 || ModbusCrc16(rtu, length - 2) != ReceivedCrc(rtu, length))
        return std::nullopt;
    const int pduSize = length - 3;
    if (pduSize > kMaxPduSize)
        return std::nullopt;
    // An 8-byte request has a 5-byte PDU, so this field is 6 and the frame 12 bytes.
    const int lengthField = 1 + pduSize;
    std::vector<std::uint8_t> frame;
    frame.reserve(static_cast<std::size_t>(kHeaderSize + pduSize));
    frame.push_back(static_cast<std::uint8_t>(tid >> 8));
    frame.push_back(static_cast<std::uint8_t>(tid));
    frame.push_back(0);
    frame.push_back(0);
    frame.push_back(static_cast<std::uint8_t>(lengthField >> 8));
    frame.push_back(static_cast<std::uint8_t>(lengthField));
    frame.insert(frame.end(), rtu, rtu + 1 + pduSize); // unit id = the slave address, then the PDU
    return frame;
}

Header ReadHeader(const std::uint8_t *bytes) {
    const auto word = [bytes](int at) { return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]); };
    return Header{word(0), word(2), word(4), bytes[6]};
}

bool PlausibleHeader(const Header &header) {
    return header.protocolId == 0 && header.length >= kMinLengthField && header.length <= kMaxLengthField;
}

std::vector<std::uint8_t> RtuFrameOf(const std::uint8_t *frame, const Header &header) {
    // Starts at the unit id, byte 6; a length of 6 copies bytes 6 to 11.
    std::vector<std::uint8_t> rtu(frame + kHeaderSize - 1, frame + kHeaderSize - 1 + header.length);
    const std::uint16_t crc = ModbusCrc16(rtu.data(), static_cast<std::int32_t>(rtu.size()));
    rtu.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    rtu.push_back(static_cast<std::uint8_t>(crc >> 8));
    return rtu;
}

} // namespace vexlor::mbap

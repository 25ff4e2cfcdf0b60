#include "modbus/frame_summary.h"

#include "common/modbus_crc16.h"
#include "modbus/requests.h"

#include <cstdio>

namespace vexlor {
namespace {

constexpr int kMinFrame = 4;         // address, function, CRC
constexpr int kMaxListedValues = 16; // a longer read lists its first values only

std::uint16_t Word(const std::uint8_t *frame, int at) {
    return static_cast<std::uint16_t>(frame[at] << 8 | frame[at + 1]);
}

std::string Number(unsigned value) {
    return std::to_string(value);
}

std::string Hex4(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04x", value & 0xFFFFu);
    return text;
}

std::string Function(std::uint8_t function) {
    char text[8];
    std::snprintf(text, sizeof text, "%02u", static_cast<unsigned>(function));
    return text;
}

std::string CrcPart(const std::uint8_t *frame, int length) {
    const std::uint16_t computed = ModbusCrc16(frame, length - 2);
    const std::uint16_t carried = ReceivedCrc(frame, length);
    if (computed == carried)
        return "CRC good";
    return "CRC bad (carries " + Hex4(carried) + ", computed " + Hex4(computed) + ")";
}

std::string Slave(const std::uint8_t *frame) {
    return "slave " + Number(frame[0]);
}

// A note when a frame's length differs from the one its function implies.
std::string LengthNote(int length, int expected) {
    if (length == expected)
        return {};
    return ", length " + Number(static_cast<unsigned>(length)) + " (expected " +
           Number(static_cast<unsigned>(expected)) + ")";
}

std::string ReadValues(const std::uint8_t *frame, int length, const std::uint8_t *request,
                       int requestLength) {
    const int byteCount = frame[2];
    const bool haveFirst = request && requestLength >= 6 && request[1] == kFunctionRead;
    const unsigned first = haveFirst ? Word(request, 2) : 0;
    std::string out;
    const int available = (length - 5) / 2; // whole registers between the byte count and the CRC
    const int registers = byteCount / 2 < available ? byteCount / 2 : available;
    for (int k = 0; k < registers && k < kMaxListedValues; ++k) {
        out += k == 0 ? ": " : " ";
        if (haveFirst)
            out += Number((first + static_cast<unsigned>(k)) & 0xFFFFu) + "=";
        out += Number(Word(frame, 3 + 2 * k));
    }
    if (registers > kMaxListedValues)
        out += " ...";
    return out;
}

std::string ReplyBody(const std::uint8_t *frame, int length, const std::uint8_t *request, int requestLength) {
    const std::uint8_t function = frame[1];
    if (function & 0x80) {
        const std::uint8_t code = length >= 5 ? frame[2] : 0;
        std::string out = "exception to " + Function(function & 0x7F) + ": ";
        if (length < 5)
            return out + "no code";
        char codeText[8];
        std::snprintf(codeText, sizeof codeText, "%02x", static_cast<unsigned>(code));
        return out + "code " + codeText + " " + ExceptionCodeMeaning(code) + LengthNote(length, 5);
    }
    switch (function) {
    case kFunctionRead: {
        if (length < 5)
            return "03 reply without data";
        const int byteCount = frame[2];
        return "03 reply, " + Number(static_cast<unsigned>(byteCount)) + " data bytes" +
               ReadValues(frame, length, request, requestLength) + LengthNote(length, byteCount + 5);
    }
    case kFunctionWriteSingle:
        if (length < 8)
            return "06 reply" + LengthNote(length, 8);
        return "06 reply, register " + Number(Word(frame, 2)) + ", value " + Number(Word(frame, 4)) + " (" +
               Hex4(Word(frame, 4)) + ")" + LengthNote(length, 8);
    case kFunctionWriteMultiple:
        if (length < 8)
            return "16 reply" + LengthNote(length, 8);
        return "16 reply, first " + Number(Word(frame, 2)) + ", count " + Number(Word(frame, 4)) +
               LengthNote(length, 8);
    default:
        return "function " + Function(function) + ", " + Number(static_cast<unsigned>(length)) + " bytes";
    }
}

// Where the reply does not fit the request: another slave, another function.
std::string MismatchNote(const std::uint8_t *frame, const std::uint8_t *request, int requestLength) {
    if (!request || requestLength < 2)
        return {};
    std::string out;
    if (frame[0] != request[0])
        out += ", not the slave asked (" + Number(request[0]) + ")";
    if ((frame[1] & 0x7F) != request[1])
        out += ", not the function asked (" + Function(request[1]) + ")";
    return out;
}

} // namespace

const char *ExceptionCodeMeaning(std::uint8_t code) {
    switch (code) {
    case 0x01:
        return "illegal function";
    case 0x02:
        return "illegal data address";
    case 0x03:
        return "illegal data value";
    case 0x04:
        return "slave device failure";
    case 0x05:
        return "acknowledge";
    case 0x06:
        return "slave device busy";
    case 0x07:
        return "negative acknowledge";
    case 0x08:
        return "memory parity error";
    case 0x0A:
        return "gateway path unavailable";
    case 0x0B:
        return "gateway target device failed to respond";
    default:
        return "unknown exception code";
    }
}

std::string SummarizeRequest(const std::uint8_t *frame, int length) {
    if (!frame || length < kMinFrame)
        return Number(static_cast<unsigned>(length > 0 ? length : 0)) + " bytes, too short for a frame";
    std::string body;
    switch (frame[1]) {
    case kFunctionRead:
        body = length < 6 ? "03 read holding registers"
                          : "03 read holding registers, first " + Number(Word(frame, 2)) +
                                (length < 8 ? "" : ", count " + Number(Word(frame, 4)));
        body += LengthNote(length, 8);
        break;
    case kFunctionWriteSingle:
        body = length < 8 ? "06 write single register"
                          : "06 write single register " + Number(Word(frame, 2)) + ", value " +
                                Number(Word(frame, 4)) + " (" + Hex4(Word(frame, 4)) + ")";
        body += LengthNote(length, 8);
        break;
    case kFunctionWriteMultiple:
        if (length < 9) {
            body = "16 write multiple registers" + LengthNote(length, 9);
        } else {
            body = "16 write multiple registers, first " + Number(Word(frame, 2)) + ", count " +
                   Number(Word(frame, 4)) + ", " + Number(frame[6]) + " data bytes" +
                   LengthNote(length, frame[6] + 9);
        }
        break;
    default:
        body = "function " + Function(frame[1]) + ", " + Number(static_cast<unsigned>(length)) + " bytes";
        break;
    }
    return Slave(frame) + ", " + body + ", " + CrcPart(frame, length);
}

std::string SummarizeReply(const std::uint8_t *frame, int length, const std::uint8_t *request,
                           int requestLength) {
    if (!frame || length <= 0)
        return "no reply";
    if (length < kMinFrame)
        return Number(static_cast<unsigned>(length)) + (length == 1 ? " byte" : " bytes") +
               ", too short for a frame";
    return Slave(frame) + ", " + ReplyBody(frame, length, request, requestLength) +
           MismatchNote(frame, request, requestLength) + ", " + CrcPart(frame, length);
}

} // namespace vexlor

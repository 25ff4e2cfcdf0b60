/*
 * Turns the outcome of an exchange into text for the operator. ExceptionInReply recognises a
 * refusal in the raw reply bytes, while the text functions work on a finished ExchangeResult.
 * StatusWithException wraps StatusMeaningWithException, which chooses between the dropped-input
 * texts and the plain status meaning. Nothing here keeps state between calls.
 */
#include "modbus/drive_exception.h"

#include "common/modbus_crc16.h"
#include "modbus/frame_summary.h"
#include "modbus/requests.h"

#include <cstdio>

namespace vexlor {
namespace {

constexpr int kExceptionReplyLength = 5;

std::string Hex2(unsigned value) {
    char text[8];
    // The mask limits the output to two digits, which fits the buffer with its terminating zero.
    std::snprintf(text, sizeof text, "%02x", value & 0xFFu);
    return text;
}

// Reads a big-endian 16-bit field: bytes 0F A2 at index 2 give 4002. The frame holds six bytes, so
// at must be 0 to 4.
unsigned Word(const std::array<std::uint8_t, 6> &frame, int at) {
    return static_cast<unsigned>(frame[static_cast<std::size_t>(at)] << 8 |
                                 frame[static_cast<std::size_t>(at + 1)]);
}

} // namespace

std::optional<std::uint8_t> ExceptionInReply(const std::uint8_t *request, const std::uint8_t *reply,
                                             int received) {
    // The length test comes first, so every read of reply stays inside the five bytes received.
    // For a request with function 03 the second byte must be 83.
    if (received != kExceptionReplyLength || reply[0] != request[0] || reply[1] != (request[1] | 0x80) ||
        ModbusCrc16(reply, 3) != ReceivedCrc(reply, kExceptionReplyLength))
        return std::nullopt;
    return reply[2];
}

std::string ForeignReplyText(const ForeignReply &dropped) {
    const auto &asked = dropped.asked;
    const auto &came = dropped.came;
    // The address is compared before the function, so the text names the first difference, and the
    // cases below can take both as equal.
    if (came[0] != asked[0])
        return "a reply from slave " + std::to_string(came[0]) + ", not slave " + std::to_string(asked[0]) +
               ", was dropped";
    if (came[1] != asked[1])
        return "a reply with function " + Hex2(came[1]) + ", not " + Hex2(asked[1]) + ", was dropped";
    const std::string echoedRegister = "the drive echoed register " + std::to_string(Word(came, 2));
    switch (asked[1]) {
    case kFunctionRead:
        // A request for 4 registers expects 8 data bytes. The cast keeps the low byte, as the
        // reply's count field is one byte wide: 128 registers would show 0.
        return "a reply of " + std::to_string(came[2]) + " data bytes, not " +
               std::to_string(static_cast<std::uint8_t>(2 * Word(asked, 4))) + ", was dropped";
    case kFunctionWriteSingle:
        return echoedRegister + " = " + std::to_string(Word(came, 4)) + ", not " +
               (Word(came, 2) == Word(asked, 2) ? std::string("the value written")
                                                : "register " + std::to_string(Word(asked, 2)));
    case kFunctionWriteMultiple:
        return echoedRegister + " and quantity " + std::to_string(Word(came, 4)) + ", not register " +
               std::to_string(Word(asked, 2)) + " and quantity " + std::to_string(Word(asked, 4));
    default:
        return "a reply that did not answer the request was dropped";
    }
}

std::string DroppedInputText(const DroppedInput &dropped) {
    const std::string bytes = std::to_string(dropped.bytes) + (dropped.bytes == 1 ? " byte" : " bytes");
    switch (dropped.kind) {
    case DroppedInput::Kind::kBadHeader:
        return "a header that is not Modbus TCP arrived (protocol " + std::to_string(dropped.protocol) +
               ", length " + std::to_string(dropped.length) + "); " + bytes +
               (dropped.bytes == 1 ? " was" : " were") + " dropped and the connection closed";
    case DroppedInput::Kind::kOtherTransaction:
        return "only a reply to another request arrived (transaction " + std::to_string(dropped.transaction) +
               ", not " + std::to_string(dropped.awaited) + "); it was dropped";
    case DroppedInput::Kind::kIncomplete:
        // Zero frameBytes means the frame's full size is not known, so there is no total to print.
        if (dropped.frameBytes == 0)
            return bytes + " arrived, less than a Modbus TCP header";
        return "a reply was still arriving at the time limit (" + std::to_string(dropped.bytes) + " of " +
               std::to_string(dropped.frameBytes) + " bytes)";
    case DroppedInput::Kind::kNone:
        break;
    }
    // Reached for kNone, which has nothing dropped to describe and falls back to the plain
    // meaning.
    return TransactionStatusMeaning(kStatusNoReply);
}

std::string StatusMeaningWithException(const ExchangeResult &result) {
    std::string text;
    // Dropped input replaces the meaning only when the status is no reply. droppedFrom wins if
    // lineDropped is set too.
    if (result.droppedFrom && result.status == kStatusNoReply)
        return ForeignReplyText(*result.droppedFrom);
    if (result.lineDropped && result.status == kStatusNoReply)
        return DroppedInputText(*result.lineDropped);
    text = TransactionStatusMeaning(result.status);
    if (result.exception)
        text += ": the drive answered exception " + Hex2(*result.exception) + ", " +
                ExceptionCodeMeaning(*result.exception);
    // With any other status the dropped reply is added after the meaning, so the failure itself
    // still reads first.
    if (result.droppedFrom)
        text += "; before it, " + ForeignReplyText(*result.droppedFrom);
    return text;
}

std::string StatusWithException(const ExchangeResult &result) {
    return "status " + std::to_string(result.status) + " (" + StatusMeaningWithException(result) + ")";
}

} // namespace vexlor

#include "modbus/drive_exception.h"

#include "modbus/crc16.h"
#include "modbus/frame_summary.h"
#include "modbus/requests.h"

#include <cstdio>

namespace vexlor {
namespace {

thread_local ExchangeOutcome t_last;
thread_local ScopedExchangeObserver *t_observer = nullptr;
constexpr int kExceptionReplyLength = 5;

} // namespace

std::optional<std::uint8_t> ExceptionInReply(const std::uint8_t *request, const std::uint8_t *reply,
                                             int received) {
    if (received != kExceptionReplyLength || reply[0] != request[0] || reply[1] != (request[1] | 0x80) ||
        ModbusCrc16(reply, 3) != ReceivedCrc(reply, kExceptionReplyLength))
        return std::nullopt;
    return reply[2];
}

void NoteExchangeOutcome(const ExchangeOutcome &outcome) {
    t_last = outcome;
    if (t_observer)
        t_observer->observer_(outcome);
}

ExchangeOutcome LastExchangeOutcome() {
    return t_last;
}

ScopedExchangeObserver::ScopedExchangeObserver(std::function<void(const ExchangeOutcome &)> observer)
    : observer_(std::move(observer)), previous_(t_observer) {
    t_observer = this;
}

ScopedExchangeObserver::~ScopedExchangeObserver() {
    t_observer = previous_;
}

std::string StatusMeaningWithException(TransactionStatus status, std::optional<std::uint8_t> exception) {
    std::string text = TransactionStatusMeaning(status);
    if (exception) {
        char code[8];
        std::snprintf(code, sizeof code, "%02x", static_cast<unsigned>(*exception));
        text +=
            std::string(": the drive answered exception ") + code + ", " + ExceptionCodeMeaning(*exception);
    }
    return text;
}

std::string StatusWithException(TransactionStatus status, std::optional<std::uint8_t> exception) {
    return "status " + std::to_string(status) + " (" + StatusMeaningWithException(status, exception) + ")";
}

} // namespace vexlor

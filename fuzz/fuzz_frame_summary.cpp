// The traffic log's frame decoder on arbitrary bytes: a request and the reply that followed it, each in
// a buffer of exactly its own length, so a read past either end is caught. Every summary is one line
// of printable text (a log line must stay one line, whatever the line carried), and its CRC verdict
// agrees with the CRC the frame carries.
#include "common/modbus_crc16.h"
#include "modbus/frame_summary.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace vexlor;

void CheckOneLine(const std::string &summary) {
    if (summary.empty())
        __builtin_trap();
    for (const char c : summary)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            __builtin_trap();
}

// A frame of four bytes or more ends in a verdict on its CRC, and the verdict is the right one.
void CheckCrcVerdict(const std::string &summary, const std::vector<std::uint8_t> &frame) {
    if (frame.size() < 4)
        return;
    const int n = static_cast<int>(frame.size());
    const bool good = ModbusCrc16(frame.data(), n - 2) == ReceivedCrc(frame.data(), n);
    const std::string verdict = good ? "CRC good" : "CRC bad";
    if (summary.find(verdict) == std::string::npos)
        __builtin_trap();
}

// An exact-size copy on the heap (nullptr when empty), so the sanitizer sees the buffer's real end.
std::vector<std::uint8_t> Part(const std::uint8_t *data, std::size_t size) {
    return std::vector<std::uint8_t>(data, data + size);
}

const std::uint8_t *DataOrNull(const std::vector<std::uint8_t> &v) {
    return v.empty() ? nullptr : v.data();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 1)
        return 0;
    // The first byte says how many of the following bytes are the request; the rest is the reply.
    const std::size_t split = data[0] < size - 1 ? data[0] : size - 1;
    const std::vector<std::uint8_t> request = Part(data + 1, split);
    const std::vector<std::uint8_t> reply = Part(data + 1 + split, size - 1 - split);
    const int requestLength = static_cast<int>(request.size());
    const int replyLength = static_cast<int>(reply.size());

    const std::string sent = SummarizeRequest(DataOrNull(request), requestLength);
    CheckOneLine(sent);
    CheckCrcVerdict(sent, request);

    const std::string answered =
        SummarizeReply(DataOrNull(reply), replyLength, DataOrNull(request), requestLength);
    CheckOneLine(answered);
    CheckCrcVerdict(answered, reply);

    // Without the request the reply is still summarised (a reply received without a request).
    CheckOneLine(SummarizeReply(DataOrNull(reply), replyLength, nullptr, 0));
    return 0;
}

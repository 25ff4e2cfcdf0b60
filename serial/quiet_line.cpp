#include "serial/quiet_line.h"

#include "serial/port_table.h"

#include <algorithm>
#include <chrono>

namespace vexlor {
namespace {

constexpr long long kBitsOfThreeAndAHalfCharacters = 35; // 10 bits each: start, 8 data bits, stop
constexpr int kDefaultBaud = 9600;

int ThreeAndAHalfCharactersMs(int baudRate) {
    const long long baud = baudRate > 0 ? baudRate : kDefaultBaud;
    return static_cast<int>((kBitsOfThreeAndAHalfCharacters * 1000 + baud - 1) / baud); // rounded up
}

PortSlot *SlotOf(int slot) {
    return static_cast<unsigned>(slot) < static_cast<unsigned>(kPortSlotCount) ? &SerialPortTable()[slot]
                                                                                : nullptr;
}

} // namespace

int QuietTimeMs(int baudRate) {
    return std::max(ThreeAndAHalfCharactersMs(baudRate), kShortestQuietMs);
}

int FrameGapMs(int baudRate) {
    return std::max(ThreeAndAHalfCharactersMs(baudRate), kShortestFrameGapMs);
}

QuietLineResult DrainUntilQuiet(int slot, int quietMs, int limitMs) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    QuietLineResult result;
    for (;;) {
        // One byte at a time: the read ends at once when a byte is waiting or comes, and otherwise
        // after quietMs of silence.
        std::uint8_t byte = 0;
        const bool got = ReadPortWithin(slot, &byte, 1, std::max(quietMs, 1)) == 1;
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
        result.elapsedMs = static_cast<int>(elapsed.count());
        if (!got) {
            result.quiet = true;
            return result;
        }
        if (result.bytes.size() < QuietLineResult::kMaxKept)
            result.bytes.push_back(byte);
        ++result.count;
        if (result.elapsedMs >= limitMs)
            return result;
    }
}

bool SettleLineBeforeRequest(int slot, int limitMs) {
    PortSlot *s = SlotOf(slot);
    if (!s || s->hComm == 0)
        return false;
    // The common case costs one look at the queue: a clean line after a good reply is never waited on.
    const bool waiting = PortInputWaiting(slot) > 0;
    PurgePortInput(slot);
    if (!waiting && !s->needsQuietLine)
        return false;
    DrainUntilQuiet(slot, FrameGapMs(s->nBaudRate), limitMs);
    return true;
}

void NoteExchangeEnded(int slot, bool good) {
    if (PortSlot *s = SlotOf(slot))
        s->needsQuietLine = !good;
}

} // namespace vexlor

// The simulator's request framer on arbitrary bytes arriving in arbitrary chunks at arbitrary times,
// with discards between them, as the serve loop drives it. Checked after every step:
// - frames come out in order and each is the next run of the bytes the framer took in (nothing lost,
//   doubled or reordered, except what a discard dropped);
// - no frame is empty or longer than 256 bytes; a complete frame of a function whose length is known
//   has exactly that length;
// - once Next has nothing, fewer than 256 bytes wait, and UntilSilence is never longer than the gap;
// - the silence rule is live: after waiting what UntilSilence says, a pending frame comes out (the
//   serve loop sleeps exactly that long before it asks again).
#include "sim/request_framer.h"

#include <cstddef>
#include <cstdint>
#include <deque>

namespace {

using namespace vexlor::sim;
using std::chrono::microseconds;

void Require(bool condition) {
    if (!condition)
        __builtin_trap();
}

// What the framer is expected to hold, kept by the rule the serve loop relies on: bytes pushed while
// discarding are dropped until a push comes after a silence of at least the gap.
class Model {
  public:
    explicit Model(Clock::duration gap) : gap_(gap) {}

    void Push(const std::uint8_t *data, std::size_t n, Clock::time_point now) {
        if (n == 0)
            return;
        if (discarding_ && now - lastByte_ >= gap_)
            discarding_ = false;
        lastByte_ = now;
        if (!discarding_)
            pending_.insert(pending_.end(), data, data + n);
    }
    void Discard(Clock::time_point now) {
        pending_.clear();
        discarding_ = true;
        lastByte_ = now;
    }
    void Take(const RequestFrame &frame) {
        Require(!frame.bytes.empty() && frame.bytes.size() <= RequestFramer::kMaxFrame);
        Require(frame.bytes.size() <= pending_.size());
        for (std::size_t i = 0; i < frame.bytes.size(); ++i)
            Require(frame.bytes[i] == pending_[i]);
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(frame.bytes.size()));
        if (frame.complete && frame.bytes.size() >= 2) {
            const std::uint8_t function = frame.bytes[1];
            if (function >= 1 && function <= 6)
                Require(frame.bytes.size() == 8);
            if (function == 15 || function == 16)
                Require(frame.bytes.size() >= 7 && frame.bytes.size() == 9u + frame.bytes[6]);
        }
    }
    std::size_t pending() const { return pending_.size(); }

  private:
    std::deque<std::uint8_t> pending_;
    Clock::duration gap_;
    Clock::time_point lastByte_{};
    bool discarding_ = false;
};

// Takes every frame that has ended by now.
void Drain(RequestFramer &framer, Model &model, Clock::time_point now, Clock::duration gap) {
    while (const auto frame = framer.Next(now))
        model.Take(*frame);
    Require(model.pending() < RequestFramer::kMaxFrame);
    const auto wait = framer.UntilSilence(now);
    Require(wait.has_value() == (model.pending() > 0));
    if (wait)
        Require(*wait >= Clock::duration::zero() && *wait <= gap);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 1)
        return 0;
    // The first byte sets the inter-frame gap: 0.1 ms to 25.6 ms.
    const Clock::duration gap = microseconds(100 * (1 + data[0]));
    RequestFramer framer(gap);
    Model model(gap);
    Clock::time_point now{};
    std::size_t at = 1;
    // Each step: an op byte (low two bits: what; the rest: a time step in 50 us units), then its bytes.
    while (at < size) {
        const std::uint8_t op = data[at++];
        now += microseconds(50 * (op >> 2));
        switch (op & 3) {
        case 0: { // a chunk from the line: a length byte, then up to that many bytes
            if (at >= size)
                break;
            std::size_t n = data[at++];
            n = n < size - at ? n : size - at;
            framer.Push(data + at, n, now);
            model.Push(data + at, n, now);
            at += n;
            Drain(framer, model, now, gap);
            break;
        }
        case 1: // time passes
            Drain(framer, model, now, gap);
            break;
        case 2: // the drive resynchronises after a bad frame
            framer.DiscardUntilSilence(now);
            model.Discard(now);
            Drain(framer, model, now, gap);
            break;
        default: // the serve loop sleeps as long as UntilSilence says, then asks again
            if (const auto wait = framer.UntilSilence(now)) {
                now += *wait;
                const auto frame = framer.Next(now);
                Require(frame.has_value());
                model.Take(*frame);
                Drain(framer, model, now, gap);
            }
            break;
        }
    }
    // At the end the line falls silent: everything still pending comes out.
    now += gap;
    Drain(framer, model, now, gap);
    Require(model.pending() == 0);
    return 0;
}

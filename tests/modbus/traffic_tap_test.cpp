// The traffic tap: how the calls on the serial seam turn into request, reply and note events, and the
// --log line of each.
#include "common/modbus_crc16.h"
#include "modbus/traffic_tap.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <thread>
#include <vector>

namespace vexlor {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A line whose reads hand out queued chunks; writes succeed or fail as told.
class ScriptedBackend : public LineBackend {
  public:
    // One chunk answers one read, whichever handle reads; an empty queue means silence.
    std::deque<Bytes> chunks;
    // Any other value is returned by Write as it stands, so -1 plays a failed write.
    int writeResult = -2; // -2: all bytes
    LineOpenResult Open(const PortTextTarget &line, int) override {
        // Handle 0 means the open failed. Good opens count up from 1, so two ports open at once
        // have different handles.
        return {line.devicePath == "/missing" ? 0 : ++last_, {}};
    }
    bool Close(PortHandle) override { return true; }
    int Write(PortHandle, const std::uint8_t *, int length) override {
        return writeResult == -2 ? length : writeResult;
    }
    int Read(PortHandle, std::uint8_t *buffer, int count, int) override {
        if (chunks.empty())
            return 0;
        Bytes chunk = chunks.front();
        chunks.pop_front();
        // The chunk is already off the queue, so whatever exceeds count is lost. Tests queue
        // chunks no longer than the read that takes them.
        const int n = std::min(count, static_cast<int>(chunk.size()));
        std::copy(chunk.begin(), chunk.begin() + n, buffer);
        return n;
    }
    void PurgeInput(PortHandle) override {}

  private:
    PortHandle last_ = 0;
};

// Keeps a copy of each event in order of arrival; the tests below identify events by their index,
// with the open as the first.
struct Recorder : TrafficSink {
    std::vector<TrafficEvent> events;
    void OnTraffic(const TrafficEvent &event) override { events.push_back(event); }
};

// Appends the CRC low byte first, the order in which Modbus RTU sends it.
Bytes WithCrc(Bytes frame) {
    const std::uint16_t crc = ModbusCrc16(frame.data(), static_cast<std::int32_t>(frame.size()));
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
    return frame;
}

class TrafficTapTest : public ::testing::Test {
  protected:
    // The line and the recorder are declared before the tap that is built on them, so they are
    // constructed first and destroyed last.
    ScriptedBackend line;
    Recorder recorder;
    TrafficTap tap{line, recorder};
    // Asks slave 1 for one register, 0x0BB8 = 3000; the reply below carries 0x0010 = 16 in 7
    // bytes.
    const Bytes request = WithCrc({0x01, 0x03, 0x0B, 0xB8, 0x00, 0x01});
    const Bytes reply = WithCrc({0x01, 0x03, 0x02, 0x00, 0x10});

    // One request and one read of a full 7-byte reply. With no chunk queued the read returns 0,
    // which makes a silent exchange.
    void Exchange(PortHandle h) {
        tap.Write(h, request.data(), static_cast<int>(request.size()));
        std::uint8_t buffer[64];
        tap.Read(h, buffer, 7, 100);
    }
};

// The tap cannot tell from one read whether more of the reply follows, so it gathers 3 + 4 bytes
// and reports them when the next request shows that the reply is over.
TEST_F(TrafficTapTest, AReplyInSeveralReadsIsOneEventReportedAtTheNextRequest) {
    const PortHandle h = tap.Open(DeviceLine("/dev/pts/9"), 9600).handle;
    line.chunks = {Bytes(reply.begin(), reply.begin() + 3), Bytes(reply.begin() + 3, reply.end())};
    tap.Write(h, request.data(), static_cast<int>(request.size()));
    std::uint8_t buffer[8];
    EXPECT_EQ(tap.Read(h, buffer, 7, 100), 3);
    EXPECT_EQ(tap.Read(h, buffer + 3, 4, 100), 4);
    ASSERT_EQ(recorder.events.size(), 2u); // open, request: the reply waits for what follows
    tap.Write(h, request.data(), static_cast<int>(request.size()));
    // The second request adds two events: first the gathered reply at index 2, then the request
    // itself at index 3.
    ASSERT_EQ(recorder.events.size(), 4u);
    const TrafficEvent &got = recorder.events[2];
    EXPECT_EQ(got.direction, TrafficDirection::Received);
    EXPECT_EQ(got.bytes, reply);
    EXPECT_FALSE(got.failed);
    EXPECT_EQ(got.summary, "slave 1, 03 reply, 2 data bytes: 3000=16, CRC good");
    EXPECT_EQ(recorder.events[0].summary, "open /dev/pts/9 at 9600 bit/s");
    EXPECT_EQ(recorder.events[1].direction, TrafficDirection::Sent);
    EXPECT_EQ(recorder.events[1].bytes, request);
}

TEST_F(TrafficTapTest, NoReplyAndBadCrcAreFailedRowsOfTheirOwn) {
    const PortHandle h = tap.Open(DeviceLine("/dev/pts/9"), 9600).handle;
    Exchange(h); // silent
    Bytes bad = reply;
    // Only the last CRC byte is inverted, so length and data stay right and the CRC alone makes
    // the row fail.
    bad.back() ^= 0xFF;
    line.chunks = {bad};
    Exchange(h);
    tap.Flush();
    // Open, request, no reply, request, bad reply: the second request brought out the missing
    // reply, and Flush the bad one.
    ASSERT_EQ(recorder.events.size(), 5u);
    EXPECT_TRUE(recorder.events[2].failed);
    EXPECT_TRUE(recorder.events[2].bytes.empty());
    EXPECT_EQ(recorder.events[2].summary, "no reply");
    EXPECT_TRUE(recorder.events[4].failed);
    EXPECT_NE(recorder.events[4].summary.find("CRC bad"), std::string::npos) << recorder.events[4].summary;
    tap.Flush(); // nothing pending any more
    EXPECT_EQ(recorder.events.size(), 5u);
}

// A request without reply is stamped when its read gave up, not when the next request comes (which may
// be many seconds later); later reads that find nothing either do not move the stamp.
TEST_F(TrafficTapTest, NoReplyIsStampedWhenTheWaitEnded) {
    const PortHandle h = tap.Open(DeviceLine("/dev/pts/9"), 9600).handle;
    Exchange(h); // silent
    // Taken after the read has returned, so a stamp made when the wait ended cannot be later than
    // this.
    const auto waitEnded = std::chrono::system_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::uint8_t buffer[4];
    // This read comes 300 ms later; if it moved the stamp, the comparison with waitEnded below
    // would fail.
    tap.Read(h, buffer, 1, 0); // a drain that finds nothing
    tap.Write(h, request.data(), static_cast<int>(request.size()));
    ASSERT_EQ(recorder.events.size(), 4u);
    const TrafficEvent &none = recorder.events[2];
    EXPECT_EQ(none.summary, "no reply");
    EXPECT_LE(none.when, waitEnded);
    EXPECT_LT(none.when, recorder.events[3].when);
}

TEST_F(TrafficTapTest, PurgeAndCloseEndTheReplyAndEachHandleKeepsItsOwn) {
    const PortHandle a = tap.Open(DeviceLine("/dev/pts/1"), 9600).handle;
    const PortHandle b = tap.Open(DeviceLine("/dev/pts/2"), 19200).handle;
    line.chunks = {reply};
    Exchange(a);
    Exchange(b); // silent: a's reply is not flushed by b's request
    // Two opens and two requests. A reply of a reported here would mean that the handles share
    // their pending state.
    ASSERT_EQ(recorder.events.size(), 4u);
    tap.PurgeInput(a);
    ASSERT_EQ(recorder.events.size(), 5u);
    EXPECT_EQ(recorder.events[4].bytes, reply);
    tap.Close(b);
    // Closing b first reports its unanswered request, then the close itself, so the count goes
    // from 5 to 7.
    ASSERT_EQ(recorder.events.size(), 7u);
    EXPECT_EQ(recorder.events[5].summary, "no reply");
    EXPECT_EQ(recorder.events[6].summary, "close");
}

TEST_F(TrafficTapTest, FailedOpenAndShortWriteAreMarked) {
    EXPECT_EQ(tap.Open(DeviceLine("/missing"), 9600).handle, 0);
    const PortHandle h = tap.Open(DeviceLine("/dev/pts/3"), 9600).handle;
    line.writeResult = -1;
    tap.Write(h, request.data(), static_cast<int>(request.size()));
    tap.Flush(); // not sent: no reply is awaited
    // The failed open, the good open and the failed write; a "no reply" row after Flush would make
    // it four.
    ASSERT_EQ(recorder.events.size(), 3u);
    EXPECT_TRUE(recorder.events[0].failed);
    EXPECT_EQ(recorder.events[0].summary, "cannot open /missing at 9600 bit/s");
    EXPECT_TRUE(recorder.events[2].failed);
    EXPECT_NE(recorder.events[2].summary.find("(write failed: not sent)"), std::string::npos);
}

TEST(TrafficLogLineTest, WritesTheLogFormat) {
    TrafficEvent e;
    // The stamp is in milliseconds since the epoch: its last three digits, 789, become the
    // fraction of the second, and the Z marks UTC.
    e.when = std::chrono::system_clock::time_point(std::chrono::milliseconds(1714566896789));
    e.direction = TrafficDirection::Sent;
    e.bytes = {0x01, 0x83, 0x02};
    e.summary = "x";
    EXPECT_EQ(TrafficLogLine(e), "2024-05-01T12:34:56.789Z > 01 83 02 | x");
    // The arrow gives the direction, > for sent and < for received, and a dash stands in for the
    // bytes when there are none.
    e.direction = TrafficDirection::Received;
    e.bytes.clear();
    EXPECT_EQ(TrafficLogLine(e), "2024-05-01T12:34:56.789Z < - | x");
    // A note has neither arrow, bytes nor bar: just the time and the summary.
    e.direction = TrafficDirection::Note;
    e.summary = "close";
    EXPECT_EQ(TrafficLogLine(e), "2024-05-01T12:34:56.789Z close");
}

} // namespace
} // namespace vexlor

// The line recovers from leftovers: before a request, when the port has just been opened, the last
// exchange failed or bytes are waiting, the exchange waits until the line has been quiet for 3.5
// characters; on a clean line after a good reply it never waits. A scripted drive on a
// pseudo-terminal sends the leftovers.
#include "modbus/register_values.h"
#include "modbus/transactions.h"
#include "serial/port_table.h"
#include "serial/quiet_line.h"
#include "tests/support/drive_peer.h"
#include "tests/support/stopwatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace vexlor {
namespace {

using test::Bytes;
using test::PeerFault;
using test::PeerRequest;

TEST(FrameGap, IsThreeAndAHalfCharactersAndAtLeastTwoMilliseconds) {
    const struct {
        int baud, ms;
    } cases[] = {{300, 117}, {1200, 30}, {2400, 15}, {4800, 8}, {9600, 4}, {19200, 2}, {115200, 2}, {0, 4}};
    for (const auto &c : cases)
        EXPECT_EQ(FrameGapMs(c.baud), c.ms) << c.baud;
}

class QuietLineTest : public ::testing::Test {
  protected:
    // 1200 bit/s: a frame gap of 30 ms. On a busy machine the scripted drive's sleeps stretch and a
    // pseudo-terminal may hand bytes over in bursts up to 20 ms apart, which at 9600 bit/s (4 ms)
    // would look like silence in the middle of the noise.
    void SetUp() override {
        peer.AddDrive(1);
        ResetPortTable();
        line.slot = OpenPortPath(peer.devicePath(), 1200, nullptr);
        ASSERT_GE(line.slot, 0);
    }
    void TearDown() override { ClosePort(line.slot); }

    // Reads 3010-3020 and checks the subdivision pair (3010-3011 = 200000) came back.
    void ExpectGoodBlock2() {
        FrameBuffer reply;
        const ExchangeResult r = ReadRegisters(line, 1, 3010, 11, reply);
        ASSERT_EQ(r.status, kStatusOk);
        EXPECT_EQ(ReplyWord(reply.data, 0) << 16 | ReplyWord(reply.data, 1), 200000u);
    }

    test::DrivePeer peer;
    ModbusLine line;
};

// A few bytes of noise right after a good reply, then one every 2 ms: the next request waits until
// the noise is over instead of reading it as the head of its reply.
TEST_F(QuietLineTest, NoiseAfterAGoodReplyIsDroppedBeforeTheNextRequest) {
    peer.SetFault([](const PeerRequest &r) {
        PeerFault f;
        if (r.index == 0) {
            f.trailing = Bytes(24, 0x5a);
            f.trailingAtOnce = 4;
            f.trailingGapMs = 2;
        }
        return f;
    });
    FrameBuffer reply;
    ASSERT_EQ(ReadRegisters(line, 1, 3000, 4, reply).status, kStatusOk);
    const auto start = std::chrono::steady_clock::now();
    ExpectGoodBlock2();
    EXPECT_GE(test::MillisSince(start), 40) << "the request waited for the 20 paced bytes of noise";
}

// A failed reply whose tail is still arriving when the exchange gives up (an exception frame the read
// took with the first bytes of what followed it): the next request waits for the tail to end.
TEST_F(QuietLineTest, TheTailOfAFailedReplyIsDroppedBeforeTheNextRequest) {
    peer.SetFault([](const PeerRequest &r) {
        PeerFault f;
        if (r.index == 0) {
            f.exceptionCode = 2; // 5 bytes; the read of 13 takes 8 more of the tail at once
            f.trailing = Bytes(20, 0xa5);
            f.trailingAtOnce = 8;
            f.trailingGapMs = 1;
        }
        return f;
    });
    FrameBuffer reply;
    EXPECT_EQ(ReadRegisters(line, 1, 3000, 4, reply).status, kStatusCrc);
    ExpectGoodBlock2();
}

// The state belongs to the port slot: set by the open and by a failed exchange, cleared by a good one;
// bytes waiting make the request wait too. A clean line after a good exchange is not waited on.
TEST_F(QuietLineTest, OnlyALineThatMayNotBeCleanIsWaitedOn) {
    EXPECT_TRUE(SettleLineBeforeRequest(line.slot, 100)) << "just opened";
    NoteExchangeEnded(line.slot, true);
    EXPECT_FALSE(SettleLineBeforeRequest(line.slot, 100)) << "clean after a good exchange";
    NoteExchangeEnded(line.slot, false);
    EXPECT_TRUE(SettleLineBeforeRequest(line.slot, 100)) << "after a failed exchange";
    EXPECT_TRUE(SerialPortTable()[line.slot].needsQuietLine) << "until the next exchange says how it ended";

    FrameBuffer reply;
    ASSERT_EQ(ReadRegisters(line, 1, 3000, 4, reply).status, kStatusOk);
    EXPECT_FALSE(SerialPortTable()[line.slot].needsQuietLine);
    peer.SendUnasked({1, 2, 3});
    for (int i = 0; i < 100 && PortInputWaiting(line.slot) < 3; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(SettleLineBeforeRequest(line.slot, 100)) << "bytes were waiting";
    EXPECT_EQ(PortInputWaiting(line.slot), 0);
}

// A slot without a port is never waited on.
TEST(QuietLineWithoutPort, DoesNotWait) {
    ResetPortTable();
    EXPECT_FALSE(SettleLineBeforeRequest(0, 100));
    EXPECT_FALSE(SettleLineBeforeRequest(-1, 100));
    EXPECT_EQ(PortInputWaiting(0), 0);
}

} // namespace
} // namespace vexlor

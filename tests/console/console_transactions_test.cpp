// The debug console's transactions against a real pseudo-terminal that plays the drive.
#include "common/modbus_crc16.h"
#include "console/console_transactions.h"
#include "serial/port_table.h"
#include "tests/support/pty_line_test.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace vexlor {
namespace {

using test::Bytes;
using ConsoleTransactionTest = test::PtyLineTest;

TEST_F(ConsoleTransactionTest, Read03EchoesWithConsolePrefixes) {
    pty.AnswerRequests({{{0x01, 0x03, 0x02, 0x00, 0x2a, 0x39, 0x9b}}});
    FrameBuffer reply;
    EXPECT_EQ(Read03(line, 1, 0, 1, reply).status, kStatusOk);
    EXPECT_EQ(pty.WaitRequests().at(0), (Bytes{0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x84, 0x0a}));
    EXPECT_EQ(sent, "发送码[03]: 01 03 00 00 00 01 84 0a");
    EXPECT_EQ(received, "返回码03[7]: 01 03 02 00 2a 39 9b");
}

TEST_F(ConsoleTransactionTest, Read03OfCount125ReceivesAll255Bytes) {
    Bytes reply{0x01, 0x03, 250};
    for (int i = 0; i < 250; ++i)
        reply.push_back(static_cast<std::uint8_t>(i));
    const std::uint16_t crc = ModbusCrc16(reply.data(), static_cast<int>(reply.size()));
    reply.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    reply.push_back(static_cast<std::uint8_t>(crc >> 8));
    pty.AnswerRequests({{reply}});
    FrameBuffer buffer;
    EXPECT_EQ(Read03(line, 1, 0, 125, buffer).status, kStatusOk);
    pty.WaitRequests();
    EXPECT_EQ(buffer.rxLength, 255);
    EXPECT_EQ(Bytes(buffer.data, buffer.data + 255), reply);
}

TEST_F(ConsoleTransactionTest, Read03OfCountZeroShowsFiveByteReply) {
    const Bytes exception{0x01, 0x83, 0x03, 0x01, 0x31};
    ASSERT_EQ(ModbusCrc16(exception.data(), 5), 0); // a whole frame with its CRC
    pty.AnswerRequests({{exception}});
    FrameBuffer buffer;
    EXPECT_EQ(Read03(line, 1, 0, 0, buffer).status, kStatusOk);
    pty.WaitRequests();
    EXPECT_EQ(received, "返回码03[5]: 01 83 03 01 31");
}

TEST_F(ConsoleTransactionTest, Write06AndWrite16WithConsolePrefixes) {
    const Bytes w06{0x01, 0x06, 0x00, 0x01, 0x00, 0x03, 0x98, 0x0b};
    const Bytes w16reply{0x01, 0x10, 0x0b, 0xb8, 0x00, 0x02, 0xc3, 0xc9};
    pty.AnswerRequests({{w06}, {w16reply}});
    EXPECT_EQ(Write06(line, 1, 1, 3).status, kStatusOk);
    EXPECT_EQ(sent, "发送码[06]: 01 06 00 01 00 03 98 0b");
    EXPECT_EQ(received, "返回码06[8]: 01 06 00 01 00 03 98 0b");
    FrameBuffer request;
    const std::uint8_t one[] = {0x3f, 0x80, 0x00, 0x00};
    std::memcpy(request.data + 7, one, 4);
    EXPECT_EQ(Write16(line, 1, 3000, 2, request).status, kStatusOk);
    EXPECT_EQ(sent, "发送码16]: 01 10 0b b8 00 02 04 3f 80 00 00 87 b1");
    EXPECT_EQ(received, "返回码16[8]: 01 10 0b b8 00 02 c3 c9");
    const auto requests = pty.WaitRequests();
    EXPECT_EQ(requests.at(0), w06);
}

TEST_F(ConsoleTransactionTest, WriteRepliesCheckedLengthFirst) {
    pty.AnswerRequests(
        {{{0x01, 0x06, 0x00, 0x01, 0x00, 0x03, 0x98}}, {{0x01, 0x06, 0x00, 0x01, 0x00, 0x03, 0x98, 0x0c}}});
    EXPECT_EQ(Write06(line, 1, 1, 3).status, kStatusLength);
    EXPECT_EQ(Write06(line, 1, 1, 3).status, kStatusCrc);
    pty.WaitRequests();
    EXPECT_EQ(received, "untouched");
}

TEST_F(ConsoleTransactionTest, BroadcastGetsNoReply) {
    pty.AnswerRequests({{{}}});
    FrameBuffer buffer;
    EXPECT_EQ(Read03(line, 0, 0, 1, buffer).status, kStatusNoReply);
    pty.WaitRequests();
    EXPECT_EQ(received, "untouched");
}

TEST(ConsoleWrite16, CountThatDoesNotFitIsRefusedUnsent) {
    ModbusLine line;
    std::string sent;
    line.echo.sendLine = [&](const std::string &l) { sent = l; };
    FrameBuffer request;
    EXPECT_EQ(Write16(line, 1, 0, 124, request).status, kStatusNotSent);
    EXPECT_NE(sent.find("not sent"), std::string::npos);
}

} // namespace
} // namespace vexlor

namespace vexlor {
namespace {

// Nothing of one exchange is left for the next: a reply longer than the read took (the console asked
// for fewer registers than the drive sent) and a reply that came after the read had given up are
// dropped before the next request. Both used to open the next reply and spoil it.
struct StaleCase {
    const char *name;
    test::ScriptedReply first; // the answer to a Read03 of one register
};

class ConsoleStaleReplyTest : public test::PtyLineTest, public ::testing::WithParamInterface<StaleCase> {};

TEST_P(ConsoleStaleReplyTest, TheNextRequestGetsItsOwnReply) {
    const Bytes echo{0x01, 0x06, 0x00, 0x01, 0x00, 0x03, 0x98, 0x0b};
    pty.AnswerRequests({GetParam().first, {echo}});
    FrameBuffer reply;
    Read03(line, 1, 0, 1, reply);
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // the operator's next click
    EXPECT_EQ(Write06(line, 1, 1, 3).status, kStatusOk);
    EXPECT_EQ(received, "返回码06[8]: 01 06 00 01 00 03 98 0b");
    pty.WaitRequests();
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ConsoleStaleReplyTest,
    ::testing::Values(
        // Two registers where one was asked for: 7 bytes read, 2 left.
        StaleCase{"LongerReply", {{0x01, 0x03, 0x04, 0x00, 0x2a, 0x00, 0x2b, 0x9b, 0xe4}}},
        // After the 2210 ms the read waits, inside the operator's pause.
        StaleCase{"LateReply", {{0x01, 0x03, 0x02, 0x00, 0x2a, 0x39, 0x9b}, 2300}}),
    [](const ::testing::TestParamInfo<StaleCase> &c) { return std::string(c.param.name); });

} // namespace
} // namespace vexlor

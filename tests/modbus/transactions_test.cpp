// The main window's three transactions against a real pseudo-terminal that plays the drive.
#include "common/modbus_crc16.h"
#include "modbus/transactions.h"
#include "serial/port_table.h"
#include "tests/support/frames.h"
#include "tests/support/pty_line_test.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace vexlor {
namespace {

using test::Bytes;
using test::PtyPair;
using test::ScriptedReply;

using test::WithCrc;

class TransactionTest : public test::PtyLineTest {
  protected:
    // Queues the reply first, since the transaction blocks until an answer comes or time runs out.
    // sendStatus starts at 99, so finding 0 proves that the call wrote it.
    TransactionStatus Read(std::uint16_t first, std::uint16_t count, ScriptedReply reply) {
        pty.AnswerRequests({std::move(reply)});
        std::uint8_t sendStatus = 99;
        const TransactionStatus status = ReadHoldingRegisters(line, 1, first, count, buffer, sendStatus);
        EXPECT_EQ(sendStatus, 0);
        requests = pty.WaitRequests();
        return status;
    }

    FrameBuffer buffer;
    std::vector<Bytes> requests;
};

// Three header bytes, 4 registers of 2 bytes and the CRC make 3 + 8 + 2 = 13 bytes, the length
// that a read of 4 registers expects.
const Bytes kGoodRead4 = WithCrc({0x01, 0x03, 0x08, 0x00, 0x01, 0x00, 0x10, 0x00, 0x00, 0x25, 0x80});

TEST_F(TransactionTest, ReadAcceptsGoodReplyAndEchoesBothFrames) {
    EXPECT_EQ(Read(3000, 4, {kGoodRead4}), kStatusOk);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], (Bytes{0x01, 0x03, 0x0B, 0xB8, 0x00, 0x04, 0xC6, 0x08}));
    EXPECT_EQ(sent, "发送功能码[03]: 01 03 0b b8 00 04 c6 08");
    EXPECT_EQ(received.rfind("返回03[13]: 01 03 08 00 01 00 10", 0), 0u) << received;
    EXPECT_EQ(Bytes(buffer.data, buffer.data + 13), kGoodRead4);
    EXPECT_EQ(buffer.rxLength, 13);
    EXPECT_EQ(buffer.rxCrcLo, kGoodRead4[11]);
    EXPECT_EQ(buffer.rxCrcHi, kGoodRead4[12]);
}

TEST_F(TransactionTest, ReadAcceptsReplyFromAnotherAddressWithRightLengthAndCrc) {
    // Address 7 and function 4 differ from the request's 1 and 3, yet 11 bytes plus the CRC give
    // the expected 13, and that is enough.
    EXPECT_EQ(Read(3000, 4, {WithCrc({0x07, 0x04, 0x08, 1, 2, 3, 4, 5, 6, 7, 8})}), kStatusOk);
}

TEST_F(TransactionTest, ReadReplyArrivingInPiecesIsWhole) {
    EXPECT_EQ(Read(3000, 4, {kGoodRead4, 0, 5}), kStatusOk);
}

// A reply the master must refuse, and the status it gives.
struct BadReplyCase {
    const char *name;
    Bytes reply;
    TransactionStatus status;
};

class BadReadReply : public TransactionTest, public ::testing::WithParamInterface<BadReplyCase> {};

TEST_P(BadReadReply, GivesStatusAndKeepsReceiveLine) {
    EXPECT_EQ(Read(3000, 4, {GetParam().reply}), GetParam().status);
    EXPECT_EQ(received, "untouched");
    EXPECT_EQ(sent, "发送功能码[03]: 01 03 0b b8 00 04 c6 08");
}

// Changes the high byte of the second register, 0x00 to 0x40 in kGoodRead4, and leaves the length
// and the CRC bytes alone, so just the checksum can fail.
Bytes Corrupted(Bytes b) {
    b[5] ^= 0x40;
    return b;
}

// A read checks the CRC before the length: 12 of 13 bytes and the 5-byte exception frame both end
// as kStatusCrc, though their length is wrong too.
INSTANTIATE_TEST_SUITE_P(
    Replies, BadReadReply,
    ::testing::Values(BadReplyCase{"two_bytes", {0x01, 0x03}, kStatusNoReply},
                      BadReplyCase{"short_by_one", Bytes(kGoodRead4.begin(), kGoodRead4.end() - 1),
                                   kStatusCrc},
                      BadReplyCase{"bad_crc", Corrupted(kGoodRead4), kStatusCrc},
                      BadReplyCase{"exception", WithCrc({0x01, 0x83, 0x02}), kStatusCrc}),
    [](const auto &p) { return std::string(p.param.name); });

// A short reply whose last two bytes happen to equal the CRC over the expected length of the cleared
// buffer passes the CRC check and fails on the length.
TEST_F(TransactionTest, ShortReplyWithCoincidentCrcGivesLengthMismatch) {
    // A read of 1 register expects 7 bytes, so the CRC covers the first 5. This reply has 6 and
    // its last two are taken as the CRC, which makes b4 both the fifth covered byte and the CRC's
    // low byte. The loops look for values where the two agree.
    Bytes reply;
    for (int b3 = 0; b3 < 256 && reply.empty(); ++b3)
        for (int b4 = 0; b4 < 256; ++b4) {
            const Bytes head{0x01, 0x03, 0x02, static_cast<std::uint8_t>(b3), static_cast<std::uint8_t>(b4)};
            const std::uint16_t crc = ModbusCrc16(head.data(), 5);
            if ((crc & 0xFF) == b4) {
                reply = {head[0], head[1], head[2], head[3], head[4], static_cast<std::uint8_t>(crc >> 8)};
                break;
            }
        }
    ASSERT_FALSE(reply.empty());
    EXPECT_EQ(Read(0, 1, {reply}), kStatusLength);
}

TEST_F(TransactionTest, SilentDriveGivesNoReplyAfterTheWholeTimeOut) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Read(3000, 4, {{}}), kStatusNoReply);
    const double ms = test::MillisSince(start);
    // The wait is 30 ms for each of the 13 expected bytes plus 2000 ms: 390 + 2000 = 2390.
    EXPECT_GT(ms, 2390 - 20);
    EXPECT_LT(ms, 2390 + 400);
    EXPECT_EQ(received, "untouched");
}

TEST_F(TransactionTest, WriteSingleAcceptsEcho) {
    const Bytes request{0x01, 0x06, 0x0F, 0xA2, 0x00, 0xFB, 0x6A, 0xBF};
    pty.AnswerRequests({{request}});
    EXPECT_EQ(WriteSingleRegister(line, 1, 4002, 251, 1000), kStatusOk);
    EXPECT_EQ(pty.WaitRequests().at(0), request);
    EXPECT_EQ(sent, "Send[Function Code:06]: 01 06 0f a2 00 fb 6a bf");
    EXPECT_EQ(received, "Function Code06[8]: 01 06 0f a2 00 fb 6a bf");
}

TEST_F(TransactionTest, WriteMultipleSendsTwoRegistersAndAcceptsReply) {
    pty.AnswerRequests({{WithCrc({0x01, 0x10, 0x07, 0xD2, 0x00, 0x02})}});
    // The payload goes in before the call, which completes the frame in the same buffer: 7 bytes
    // of header, 4 of data and 2 of CRC give the txLength of 13. 1000 is 0x000003E8, sent high
    // word first.
    FrameBuffer request;
    PutValue32(request, 1000);
    EXPECT_EQ(WriteMultipleRegisters(line, 1, 2002, request, 1000), kStatusOk);
    EXPECT_EQ(pty.WaitRequests().at(0),
              (Bytes{0x01, 0x10, 0x07, 0xD2, 0x00, 0x02, 0x04, 0x00, 0x00, 0x03, 0xE8, 0x59, 0xA4}));
    EXPECT_EQ(sent, "Send[Function Code16]: 01 10 07 d2 00 02 04 00 00 03 e8 59 a4");
    EXPECT_EQ(received.rfind("Function Code16[8]: 01 10 07 d2 00 02", 0), 0u);
    EXPECT_EQ(request.txLength, 13);
}

class BadWriteReply : public TransactionTest, public ::testing::WithParamInterface<BadReplyCase> {};

TEST_P(BadWriteReply, BothWritesCheckLengthBeforeCrc) {
    // One reply for each of the two writes; both expect 8 bytes back, so the same list of bad
    // replies serves both.
    pty.AnswerRequests({{GetParam().reply}, {GetParam().reply}});
    EXPECT_EQ(WriteSingleRegister(line, 1, 2000, 1, 300), GetParam().status);
    FrameBuffer request;
    EXPECT_EQ(WriteMultipleRegisters(line, 1, 2002, request, 300), GetParam().status);
    pty.WaitRequests();
    EXPECT_EQ(received, "untouched");
}

// For writes the length comes first: the 5-byte exception frame gives kStatusLength, where a read
// gives kStatusCrc. Only the last case has all 8 bytes and so gets as far as the CRC.
INSTANTIATE_TEST_SUITE_P(
    Replies, BadWriteReply,
    ::testing::Values(BadReplyCase{"silent", {}, kStatusNoReply},
                      BadReplyCase{"two_bytes", {0x01, 0x06}, kStatusNoReply},
                      BadReplyCase{"seven_bytes", {0x01, 0x06, 0x07, 0xD0, 0x00, 0x01, 0x48}, kStatusLength},
                      BadReplyCase{"exception", WithCrc({0x01, 0x86, 0x02}), kStatusLength},
                      BadReplyCase{"bad_crc", {0x01, 0x06, 0x07, 0xD0, 0x00, 0x01, 0x48, 0x88}, kStatusCrc}),
    [](const auto &p) { return std::string(p.param.name); });

// Needs no pseudo-terminal, as slot -1 names no open port. The read reports the failed send in its
// result and in sendStatus; the writes end as kStatusNoReply.
TEST(TransactionWithoutPort, ReadGivesNotSentAndWritesNoReplyAtOnce) {
    ResetPortTable();
    ModbusLine line; // slot -1
    std::string received = "untouched", sent;
    line.echo.receiveLine = [&](const std::string &l) { received = l; };
    line.echo.sendLine = [&](const std::string &l) { sent = l; };
    const auto start = std::chrono::steady_clock::now();
    FrameBuffer buffer;
    std::uint8_t sendStatus = 0;
    EXPECT_EQ(ReadHoldingRegisters(line, 1, 1000, 8, buffer, sendStatus), kStatusNotSent);
    EXPECT_EQ(sendStatus, kStatusNotSent);
    // The sent line appears even though no byte leaves, so it is no proof of a send.
    EXPECT_EQ(sent, "发送功能码[03]: 01 03 03 e8 00 08 c4 7c");
    EXPECT_EQ(WriteSingleRegister(line, 1, 2000, 1, 1000), kStatusNoReply);
    FrameBuffer request;
    EXPECT_EQ(WriteMultipleRegisters(line, 1, 2002, request, 1000), kStatusNoReply);
    // The writes allow 1000 ms each, so this bound shows that a missing port cuts the wait short.
    EXPECT_LT(test::MillisSince(start), 100);
    EXPECT_EQ(received, "untouched");
}

} // namespace
} // namespace vexlor

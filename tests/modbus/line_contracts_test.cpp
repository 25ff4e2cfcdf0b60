// The two rules of a multi-drop line, at the exchange, with a scripted line behind the port table's
// backend seam (no time passes on it): bytes waiting before a request are never taken for its reply;
// on a line that drops foreign replies, a reply from another slave or with another echo is dropped and
// the result says what it was.
#include "modbus/drive_exception.h"
#include "modbus/register_values.h"
#include "modbus/transactions.h"
#include "serial/line_backend.h"
#include "serial/port_table.h"
#include "tests/support/frames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

namespace vexlor {
namespace {

using test::Bytes;
using test::WithCrc;

Bytes ReadReply(std::uint8_t slave, const std::vector<std::uint16_t> &words) {
    Bytes frame{slave, 0x03, static_cast<std::uint8_t>(2 * words.size())};
    for (std::uint16_t w : words) {
        frame.push_back(static_cast<std::uint8_t>(w >> 8));
        frame.push_back(static_cast<std::uint8_t>(w));
    }
    return WithCrc(frame);
}

Bytes WriteEcho(std::uint8_t slave, std::uint16_t reg, std::uint16_t value) {
    return WithCrc({slave, 0x06, static_cast<std::uint8_t>(reg >> 8), static_cast<std::uint8_t>(reg),
                    static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)});
}

// A line whose receive queue the test fills: what has arrived stays there until it is read or purged;
// each request written puts its scripted answer (if any) behind what is already there.
class ScriptedLine : public LineBackend {
  public:
    std::deque<std::uint8_t> arrived;
    std::deque<Bytes> answers; // one per request, in order
    std::vector<Bytes> requests;

    LineOpenResult Open(const PortTextTarget &, int) override { return {1, {}}; }
    bool Close(PortHandle) override { return true; }
    int Write(PortHandle, const std::uint8_t *data, int length) override {
        requests.emplace_back(data, data + length);
        if (!answers.empty()) {
            arrived.insert(arrived.end(), answers.front().begin(), answers.front().end());
            answers.pop_front();
        }
        return length;
    }
    int Read(PortHandle, std::uint8_t *buffer, int count, int) override { return Take(buffer, count); }
    int ReadWithin(PortHandle, std::uint8_t *buffer, int count, int) override { return Take(buffer, count); }
    int InputWaiting(PortHandle) override { return static_cast<int>(arrived.size()); }
    void PurgeInput(PortHandle) override { arrived.clear(); }

  private:
    int Take(std::uint8_t *buffer, int count) {
        const int n = std::min(count, static_cast<int>(arrived.size()));
        std::copy_n(arrived.begin(), n, buffer);
        arrived.erase(arrived.begin(), arrived.begin() + n);
        return n;
    }
};

class LineContractTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetLineBackend(&scripted);
        ResetPortTable();
        line.slot = OpenPortPath("/scripted", 9600, nullptr);
        ASSERT_GE(line.slot, 0);
    }
    void TearDown() override {
        ClosePort(line.slot);
        SetLineBackend(nullptr);
    }

    // A good exchange first, so the line counts as clean and nothing but the rule under test acts.
    void SettleWithAGoodExchange() {
        scripted.answers.push_back(ReadReply(1, {0}));
        FrameBuffer reply;
        ASSERT_EQ(ReadRegisters(line, 1, 3000, 1, reply).status, kStatusOk);
        scripted.requests.clear();
    }

    ScriptedLine scripted;
    ModbusLine line;
};

// --- bytes waiting before a request are never taken for its reply ---

struct WaitingCase {
    const char *name;
    Bytes waiting; // in the receive queue before the request
};

class BytesWaiting : public LineContractTest, public ::testing::WithParamInterface<WaitingCase> {};

TEST_P(BytesWaiting, AreNeverTakenForTheReply) {
    SettleWithAGoodExchange();
    const Bytes &waiting = GetParam().waiting;
    scripted.arrived.assign(waiting.begin(), waiting.end());
    scripted.answers.push_back(ReadReply(1, {0x0010, 0x0020}));
    FrameBuffer reply;
    const ExchangeResult r = ReadRegisters(line, 1, 3001, 2, reply);
    ASSERT_EQ(r.status, kStatusOk);
    EXPECT_EQ(ReplyWord(reply.data, 0), 0x0010);
    EXPECT_EQ(ReplyWord(reply.data, 1), 0x0020);
    EXPECT_TRUE(scripted.arrived.empty());
}

TEST_P(BytesWaiting, AreNeverTakenForAWritesEcho) {
    SettleWithAGoodExchange();
    const Bytes &waiting = GetParam().waiting;
    scripted.arrived.assign(waiting.begin(), waiting.end());
    scripted.answers.push_back(WriteEcho(1, 2000, 1));
    EXPECT_EQ(WriteRegister(line, 1, 2000, 1, 1000).status, kStatusOk);
}

INSTANTIATE_TEST_SUITE_P(
    Leftovers, BytesWaiting,
    ::testing::Values(
        // A whole good reply of the same slave and length: taken, it would pass every check with the
        // wrong values.
        WaitingCase{"AnEarlierGoodReply", WithCrc({0x01, 0x03, 0x04, 0x12, 0x34, 0x56, 0x78})},
        WaitingCase{"AnEarlierWritesEcho", WithCrc({0x01, 0x06, 0x07, 0xD0, 0x00, 0x01})},
        WaitingCase{"TheTailOfAReply", Bytes{0x56, 0x78, 0x9a}},
        WaitingCase{"MoreNoiseThanAReply", Bytes(40, 0xff)}),
    [](const auto &tested) { return std::string(tested.param.name); });

// --- a reply that does not answer the request is dropped, where the line drops foreign replies ---

struct ForeignCase {
    const char *name;
    bool dropForeign;
    Bytes first;              // what answers the request first
    bool thenTheRightOne;     // the right reply follows it
    TransactionStatus status; // the result
    const char *text;         // StatusWithException of the result
};

class ForeignReplies : public LineContractTest, public ::testing::WithParamInterface<ForeignCase> {};

TEST_P(ForeignReplies, AreDroppedAndNamed) {
    const ForeignCase &c = GetParam();
    line.dropForeignReplies = c.dropForeign;
    SettleWithAGoodExchange();
    Bytes answer = c.first;
    const Bytes right = WriteEcho(1, 4002, 251);
    if (c.thenTheRightOne)
        answer.insert(answer.end(), right.begin(), right.end());
    scripted.answers.push_back(answer);
    const ExchangeResult r = WriteRegister(line, 1, 4002, 251, 3000);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(StatusWithException(r), c.text);
    EXPECT_EQ(r.droppedFrom.has_value(), c.dropForeign);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ForeignReplies,
    ::testing::Values(
        ForeignCase{"FromAnotherSlaveAlone", true, WriteEcho(2, 4002, 251), false, kStatusNoReply,
                    "status 1 (a reply from slave 2, not slave 1, was dropped)"},
        ForeignCase{"FromAnotherSlaveBeforeTheRightOne", true, WriteEcho(2, 4002, 251), true, kStatusOk,
                    "status 0 (success; before it, a reply from slave 2, not slave 1, was dropped)"},
        ForeignCase{"EchoOfAnotherValue", true, WriteEcho(1, 4002, 252), false, kStatusNoReply,
                    "status 1 (the drive echoed register 4002 = 252, not the value written)"},
        ForeignCase{"EchoOfAnotherRegister", true, WriteEcho(1, 4003, 251), false, kStatusNoReply,
                    "status 1 (the drive echoed register 4003 = 251, not register 4002)"},
        // The window and the console check length and CRC only: the same reply passes there.
        ForeignCase{"FromAnotherSlaveOnTheWindowsLine", false, WriteEcho(2, 4002, 251), false, kStatusOk,
                    "status 0 (success)"}),
    [](const auto &tested) { return std::string(tested.param.name); });

TEST_F(LineContractTest, AReadReplyFromAnotherSlaveIsDroppedForTheRightOne) {
    line.dropForeignReplies = true;
    SettleWithAGoodExchange();
    Bytes answer = ReadReply(2, {0xdead});
    const Bytes right = ReadReply(1, {0x0042});
    answer.insert(answer.end(), right.begin(), right.end());
    scripted.answers.push_back(answer);
    FrameBuffer reply;
    const ExchangeResult r = ReadRegisters(line, 1, 3000, 1, reply);
    ASSERT_EQ(r.status, kStatusOk);
    EXPECT_EQ(ReplyWord(reply.data, 0), 0x0042);
    ASSERT_TRUE(r.droppedFrom.has_value());
    EXPECT_EQ(ForeignReplyText(*r.droppedFrom), "a reply from slave 2, not slave 1, was dropped");
}

TEST(ForeignReplyText, NamesWhatDiffers) {
    const auto text = [](Bytes asked, Bytes came) {
        ForeignReply f;
        std::copy_n(asked.begin(), 6, f.asked.begin());
        std::copy_n(came.begin(), 6, f.came.begin());
        return ForeignReplyText(f);
    };
    EXPECT_EQ(text({1, 0x03, 0x0b, 0xb8, 0, 4}, {1, 0x06, 0x0b, 0xb8, 0, 4}),
              "a reply with function 06, not 03, was dropped");
    EXPECT_EQ(text({1, 0x03, 0x0b, 0xb8, 0, 4}, {1, 0x03, 6, 0, 0, 0}), "a reply of 6 data bytes, not 8, was dropped");
    EXPECT_EQ(text({1, 0x10, 0x07, 0xd2, 0, 2}, {1, 0x10, 0x07, 0xd4, 0, 2}),
              "the drive echoed register 2004 and quantity 2, not register 2002 and quantity 2");
}

} // namespace
} // namespace vexlor

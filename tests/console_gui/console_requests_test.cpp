// The console's request buttons against a pseudo-terminal with scripted replies: the request on the
// line and in the main window's label 1021, the reply in label 1004 only when it passed its checks.
#include "tests/console_gui/console_fixture.h"
#include "tests/support/frames.h"
#include "ui/test_input.h"

#include <vector>

namespace vexlor::app::test {
namespace {

using vexlor::test::Bytes;
using vexlor::test::PtyPair;
using vexlor::test::WithCrc;

// Text of label 1004 before any reply was shown; a row with a null receivePrefix must still find
// it there.
constexpr const char *kUntouched = "接收码:";

// One press of a request button with the whole exchange expected, CRC bytes included. Boxes
// missing from fields keep the text the console starts with.
struct RequestCase {
    const char *name;
    std::map<int, std::string> fields;
    bool floatMode;
    int button;
    Bytes request;             // what goes on the line
    const char *sendPrefix;    // label 1021: the prefix, then the request bytes
    Bytes reply;               // the far end's answer (empty: silent)
    const char *receivePrefix; // label 1004: the prefix, then the reply bytes; nullptr: left as it was
};

// A reply to function 03 of count registers: 2 x count data bytes of a running pattern.
Bytes ReadReply(std::uint8_t address, int count) {
    // The third byte counts the data bytes, so count can be 127 at most. A count of 125 gives 250
    // data bytes and a frame of 3 + 250 + 2 = 255 bytes.
    Bytes frame{address, 0x03, static_cast<std::uint8_t>(2 * count)};
    // The values run 1, 8, 15 and wrap past 255: i = 37 gives 260, stored as 4. As the step is
    // odd, no value repeats within 256 bytes, so a lost or shifted byte shows up.
    for (int i = 0; i < 2 * count; ++i)
        frame.push_back(static_cast<std::uint8_t>(i * 7 + 1));
    return WithCrc(frame);
}

// The CRC bytes of these four frames are written out, low byte first, so the rows using them also
// check the CRC without relying on WithCrc.
const Bytes kRead0Count1{0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x84, 0x0a};
const Bytes kReply0Count1{0x01, 0x03, 0x02, 0x00, 0x2a, 0x39, 0x9b};
const Bytes kWrite06Reg1Value3{0x01, 0x06, 0x00, 0x01, 0x00, 0x03, 0x98, 0x0b};
// The answer to function 16 names only the first register, 0x0bb8 = 3000, and the register count,
// not the values. Three rows with different values can therefore share it.
const Bytes kWrite16At3000Reply{0x01, 0x10, 0x0b, 0xb8, 0x00, 0x02, 0xc3, 0xc9};

// The number in brackets in receivePrefix is the length of the reply: 5 + 2 x count for function
// 03, and 8 for both kinds of write. Of the two rows with a null prefix, one gets seven bytes
// where a write answer has eight, the other gets silence.
std::vector<RequestCase> RequestCases() {
    using namespace cid;
    // Numbers too large for their field keep the low bits: "257" is 0x101 and goes out as 01, "
    // 300" is 0x12c and goes out as 2c, "-1" fills a register with ff ff. In the two-register
    // write the mode picks the encoding: "1" in float mode becomes 3f 80 00 00, "-2" in decimal
    // mode ff ff ff fe, and an empty box four zero bytes.
    return {
        {"Read03Register0Count1",
         {{kCommAddr, "1"}, {kRegAddr, "0"}, {kRegCount, "1"}},
         false,
         kRead03,
         kRead0Count1,
         "发送码[03]:",
         kReply0Count1,
         "返回码03[7]:"},
        {"Write06Register1Value3",
         {{kCommAddr, "1"}, {kRegAddr, "1"}, {kWriteValue, "3"}},
         false,
         kWrite06,
         kWrite06Reg1Value3,
         "发送码[06]:",
         kWrite06Reg1Value3,
         "返回码06[8]:"},
        {"Write16OneRegister100Value300",
         {{kCommAddr, "1"}, {kRegAddr, "100"}, {kWrite16Value, "300"}},
         false,
         kWrite16One,
         {0x01, 0x10, 0x00, 0x64, 0x00, 0x01, 0x02, 0x01, 0x2c, 0xae, 0x39},
         "发送码16]:",
         WithCrc({0x01, 0x10, 0x00, 0x64, 0x00, 0x01}),
         "返回码16[8]:"},
        {"Write16TwoFloatOneAt3000",
         {{kCommAddr, "1"}, {kRegAddr, "3000"}, {kWrite32Value, "1"}},
         true,
         kWrite16Two,
         {0x01, 0x10, 0x0b, 0xb8, 0x00, 0x02, 0x04, 0x3f, 0x80, 0x00, 0x00, 0x87, 0xb1},
         "发送码16]:",
         kWrite16At3000Reply,
         "返回码16[8]:"},
        {"Write16TwoDecimalMinus2",
         {{kCommAddr, "1"}, {kRegAddr, "3000"}, {kWrite32Value, "-2"}},
         false,
         kWrite16Two,
         WithCrc({0x01, 0x10, 0x0b, 0xb8, 0x00, 0x02, 0x04, 0xff, 0xff, 0xff, 0xfe}),
         "发送码16]:",
         kWrite16At3000Reply,
         "返回码16[8]:"},
        {"Write16TwoFloatEmpty",
         {{kCommAddr, "1"}, {kRegAddr, "3000"}, {kWrite32Value, ""}},
         true,
         kWrite16Two,
         WithCrc({0x01, 0x10, 0x0b, 0xb8, 0x00, 0x02, 0x04, 0x00, 0x00, 0x00, 0x00}),
         "发送码16]:",
         kWrite16At3000Reply,
         "返回码16[8]:"},
        {"Address257SendsAddress1",
         {{kCommAddr, "257"}, {kRegAddr, "0"}, {kRegCount, "1"}},
         false,
         kRead03,
         kRead0Count1,
         "发送码[03]:",
         kReply0Count1,
         "返回码03[7]:"},
        {"Address300AndValueMinus1KeepTheirLowBits",
         {{kCommAddr, " 300"}, {kRegAddr, "1"}, {kWriteValue, "-1"}},
         false,
         kWrite06,
         WithCrc({0x2c, 0x06, 0x00, 0x01, 0xff, 0xff}),
         "发送码[06]:",
         WithCrc({0x2c, 0x06, 0x00, 0x01, 0xff, 0xff}),
         "返回码06[8]:"},
        {"Count0ExpectsFiveBytes",
         {{kCommAddr, "1"}, {kRegAddr, "0"}, {kRegCount, "0"}},
         false,
         kRead03,
         WithCrc({0x01, 0x03, 0x00, 0x00, 0x00, 0x00}),
         "发送码[03]:",
         ReadReply(0x01, 0),
         "返回码03[5]:"},
        {"Count125Expects255Bytes",
         {{kCommAddr, "1"}, {kRegAddr, "0"}, {kRegCount, "125"}},
         false,
         kRead03,
         WithCrc({0x01, 0x03, 0x00, 0x00, 0x00, 0x7d}),
         "发送码[03]:",
         ReadReply(0x01, 125),
         "返回码03[255]:"},
        {"ShortReplyToWrite16IsNotShown",
         {{kCommAddr, "1"}, {kRegAddr, "100"}, {kWrite16Value, "300"}},
         false,
         kWrite16One,
         {0x01, 0x10, 0x00, 0x64, 0x00, 0x01, 0x02, 0x01, 0x2c, 0xae, 0x39},
         "发送码16]:",
         {0x01, 0x90, 0x02, 0xcd, 0xc1, 0x00, 0x00},
         nullptr},
        {"SilentDriveLeavesTheReceiveLine",
         {{kCommAddr, "1"}, {kRegAddr, "1"}, {kWriteValue, "3"}},
         false,
         kWrite06,
         kWrite06Reg1Value3,
         "发送码[06]:",
         {},
         nullptr},
    };
}

class ConsoleRequestTest : public ConsoleFixture, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(ConsoleRequestTest, SendsTheRequestAndEchoesAGoodReply) {
    const RequestCase &c = GetParam();
    PtyPair pty;
    OpenMainOn(pty.slavePath());
    ShowConsole();
    Fill(c.fields);
    // Decimal rows click their radio button too, so no row depends on the mode the console starts
    // in.
    FloatMode(c.floatMode);
    // The scripted answer has to be in place before the click puts the request on the line.
    pty.AnswerRequests({{c.reply}});
    ui::test::Click(console(), c.button);
    const std::vector<Bytes> requests = pty.WaitRequests();
    // Fatal, because the next check indexes the first request. Exactly one also rules out a resend
    // after silence or a short reply.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], c.request);
    EXPECT_EQ(SendLine(), c.sendPrefix + Hex(c.request));
    EXPECT_EQ(ReceiveLine(), c.receivePrefix ? c.receivePrefix + Hex(c.reply) : kUntouched);
    // The console writes none of its own fields.
    for (const auto &[id, text] : c.fields)
        EXPECT_EQ(console().GetDlgItemText(id), text) << id;
}

INSTANTIATE_TEST_SUITE_P(Cases, ConsoleRequestTest, ::testing::ValuesIn(RequestCases()), CaseName());

// Cases that change or leave out the port, which the table above cannot express.
class ConsoleLineTest : public ConsoleFixture {};

// The console asks the main window for its slot at every press: a port opened anew is used at once.
TEST_F(ConsoleLineTest, FollowsTheMainWindowsPortFromPressToPress) {
    PtyPair first;
    PtyPair second;
    OpenMainOn(first.slavePath());
    ShowConsole();
    Fill({{cid::kCommAddr, "1"}, {cid::kRegAddr, "1"}, {cid::kWriteValue, "3"}});
    first.AnswerRequests({{kWrite06Reg1Value3}});
    ui::test::Click(console(), cid::kWrite06);
    EXPECT_EQ(first.WaitRequests().size(), 1u);

    ui::test::Click(*dialog, kIdOpenClose); // closes the first port
    ui::test::Type(*dialog, kIdPortCombo, second.slavePath());
    ui::test::Click(*dialog, kIdOpenClose);
    // Repeats the check of OpenMainOn, which this second opening bypasses; a negative slot means
    // that no port is open.
    ASSERT_GE(dialog->m_nPortSlot, 0);
    second.AnswerRequests({{kWrite06Reg1Value3}});
    ui::test::Click(console(), cid::kWrite06);
    EXPECT_EQ(second.WaitRequests(), std::vector<Bytes>{kWrite06Reg1Value3});
    // The second press left nothing on the first line, so the request went to the new port alone.
    EXPECT_EQ(first.Receive(64, 20, 100), Bytes{});
}

// Without an open port the request line still shows the request; nothing is received.
TEST_F(ConsoleLineTest, WithoutAnOpenPortOnlyTheRequestLineChanges) {
    // Start without OpenMainOn leaves the main window with no port.
    Start();
    ShowConsole();
    Fill({{cid::kCommAddr, "1"}, {cid::kRegAddr, "1"}, {cid::kWriteValue, "3"}});
    ui::test::Click(console(), cid::kWrite06);
    EXPECT_EQ(SendLine(), "发送码[06]:" + Hex(kWrite06Reg1Value3));
    EXPECT_EQ(ReceiveLine(), kUntouched);
    // A press without a port is silent: it adds no message for the user.
    EXPECT_TRUE(messages.empty());
}

} // namespace
} // namespace vexlor::app::test

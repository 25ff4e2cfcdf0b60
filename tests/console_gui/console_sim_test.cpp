// The console against the drive simulator (an independent Modbus implementation): writes read back,
// a float taken off a reply line through the converter, and the broadcast address that no drive answers.
#include "tests/console_gui/console_fixture.h"
#include "tests/support/frames.h"
#include "tests/support/sim_process.h"
#include "ui/test_input.h"

namespace vexlor::app::test {
namespace {

using ui::test::Click;
using vexlor::test::Bytes;
using vexlor::test::WithCrc;

class ConsoleSimTest : public ConsoleFixture {
  protected:
    void SetUp() override {
        ConsoleFixture::SetUp();
        sim_ = std::make_unique<vexlor::test::SimProcess>(
            std::vector<std::string>{"--state", scratch().File("flash.txt")});
        OpenMainOn(sim_->devicePath());
        ShowConsole();
    }
    void TearDown() override {
        ConsoleFixture::TearDown();
        sim_.reset();
    }
    void Read(const std::string &reg, const std::string &count) {
        Fill({{cid::kCommAddr, "1"}, {cid::kRegAddr, reg}, {cid::kRegCount, count}});
        Click(console(), cid::kRead03);
    }
    std::unique_ptr<vexlor::test::SimProcess> sim_;
};

TEST_F(ConsoleSimTest, TwoRegistersInDecimalModeReadBack) {
    Fill({{cid::kCommAddr, "1"}, {cid::kRegAddr, "3010"}, {cid::kWrite32Value, "-2"}});
    Click(console(), cid::kWrite16Two);
    EXPECT_EQ(SendLine(), "发送码16]:" + Hex(WithCrc({0x01, 0x10, 0x0b, 0xc2, 0x00, 0x02, 0x04, 0xff, 0xff,
                                                      0xff, 0xfe})));
    EXPECT_EQ(ReceiveLine(), "返回码16[8]:" + Hex(WithCrc({0x01, 0x10, 0x0b, 0xc2, 0x00, 0x02})));
    Read("3010", "2");
    EXPECT_EQ(SendLine(), "发送码[03]:" + Hex(WithCrc({0x01, 0x03, 0x0b, 0xc2, 0x00, 0x02})));
    EXPECT_EQ(ReceiveLine(), "返回码03[9]:" + Hex(WithCrc({0x01, 0x03, 0x04, 0xff, 0xff, 0xff, 0xfe})));
}

TEST_F(ConsoleSimTest, OneRegisterWritesReadBack) {
    Fill({{cid::kCommAddr, "1"}, {cid::kRegAddr, "3020"}, {cid::kWriteValue, "7"}});
    Click(console(), cid::kWrite06);
    const Bytes write06 = WithCrc({0x01, 0x06, 0x0b, 0xcc, 0x00, 0x07});
    EXPECT_EQ(ReceiveLine(), "返回码06[8]:" + Hex(write06)); // the drive echoes the request
    Fill({{cid::kWrite16Value, "300"}, {cid::kRegAddr, "3021"}});
    Click(console(), cid::kWrite16One);
    EXPECT_EQ(ReceiveLine(), "返回码16[8]:" + Hex(WithCrc({0x01, 0x10, 0x0b, 0xcd, 0x00, 0x01})));
    Read("3020", "2");
    EXPECT_EQ(ReceiveLine(), "返回码03[9]:" + Hex(WithCrc({0x01, 0x03, 0x04, 0x00, 0x07, 0x01, 0x2c})));
}

// A float written in float mode, read back, and its four data bytes typed into the converter.
TEST_F(ConsoleSimTest, AFloatReadOffTheReplyLineConverts) {
    FloatMode(true);
    Fill({{cid::kCommAddr, "1"}, {cid::kRegAddr, "3038"}, {cid::kWrite32Value, "3.14"}});
    Click(console(), cid::kWrite16Two);
    Read("3038", "2");
    const std::string line = ReceiveLine();
    ASSERT_EQ(line, "返回码03[9]:" + Hex(WithCrc({0x01, 0x03, 0x04, 0x40, 0x48, 0xf5, 0xc3})));
    // The data bytes stand after the prefix and the three header bytes: " 01 03 04".
    const std::string data = line.substr(std::string("返回码03[9]:").size() + 10, 11);
    EXPECT_EQ(data, "40 48 f5 c3");
    ui::test::Type(console(), cid::kHex32, data);
    Click(console(), cid::kHexToFloat);
    EXPECT_EQ(console().GetDlgItemText(cid::kFloat), "3.14");
}

// The default address "0" is the broadcast address: the drive takes the write but answers nothing, so
// the receive line keeps the last good reply.
TEST_F(ConsoleSimTest, BroadcastGetsNoReply) {
    Read("3020", "1");
    const std::string before = ReceiveLine();
    ASSERT_EQ(before.rfind("返回码03[7]:", 0), 0u) << before;
    ASSERT_EQ(console().GetDlgItemText(cid::kCommAddr), "1");
    Fill({{cid::kCommAddr, "0"}, {cid::kRegAddr, "3020"}, {cid::kWriteValue, "9"}});
    Click(console(), cid::kWrite06);
    EXPECT_EQ(SendLine(), "发送码[06]:" + Hex(WithCrc({0x00, 0x06, 0x0b, 0xcc, 0x00, 0x09})));
    EXPECT_EQ(ReceiveLine(), before);
    Read("3020", "1");
    EXPECT_EQ(ReceiveLine(), "返回码03[7]:" + Hex(WithCrc({0x01, 0x03, 0x02, 0x00, 0x09})));
}

} // namespace
} // namespace vexlor::app::test

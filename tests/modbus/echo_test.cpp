/*
 * Checks the text lines that show Modbus frames as hex, and the sink that hands such lines to
 * optional callbacks.
 */
#include "modbus/echo.h"

#include <gtest/gtest.h>

namespace vexlor {
namespace {

TEST(EchoLine, PrefixThenSpaceAndTwoLowerCaseDigitsPerByte) {
    const std::uint8_t bytes[] = {0x01, 0x03, 0x0B, 0xB8, 0x00, 0x04, 0xC6, 0x08};
    EXPECT_EQ(EchoLine("发送功能码[03]:", bytes, 8), "发送功能码[03]: 01 03 0b b8 00 04 c6 08");
    // The space goes before each byte, so zero bytes leave the bare prefix.
    EXPECT_EQ(EchoLine("x:", bytes, 0), "x:");
    EXPECT_EQ(EchoLineWithLength("返回03[", 13, "]:", bytes, 2), "返回03[13]: 01 03");
}

TEST(EchoSink, EmptyFunctionsAreSkipped) {
    EchoSink sink;
    sink.Send("ignored");
    sink.Receive("ignored");
    std::string got;
    sink.receiveLine = [&](const std::string &l) { got = l; };
    sink.Receive("r");
    EXPECT_EQ(got, "r");
}

} // namespace
} // namespace vexlor

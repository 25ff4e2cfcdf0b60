// The register codec on the worked values of the drive's protocol: floats and 32-bit integers in two
// registers, high word first, every register high byte first.
#include "modbus/register_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace vexlor {
namespace {

struct Value32Case {
    std::uint32_t value;
    std::uint8_t bytes[4];
};

class Value32Test : public ::testing::TestWithParam<Value32Case> {};

TEST_P(Value32Test, TravelsMostSignificantByteFirst) {
    const Value32Case &c = GetParam();
    std::uint8_t out[4] = {};
    PutValue32Bytes(out, c.value);
    EXPECT_EQ(0, std::memcmp(out, c.bytes, 4));
    EXPECT_EQ(Value32At(c.bytes), c.value);
    EXPECT_EQ(JoinWords(WordAt(c.bytes), WordAt(c.bytes + 2)), c.value);
    EXPECT_EQ(HighWord(c.value), WordAt(c.bytes));
    EXPECT_EQ(LowWord(c.value), WordAt(c.bytes + 2));
}

INSTANTIATE_TEST_SUITE_P(Values, Value32Test,
                         ::testing::Values(Value32Case{1000, {0x00, 0x00, 0x03, 0xE8}},
                                           Value32Case{0x43960000u, {0x43, 0x96, 0x00, 0x00}},   // 300.0f
                                           Value32Case{0xFFFFFFFEu, {0xFF, 0xFF, 0xFF, 0xFE}})); // -2

TEST(FloatBits, AreTheSinglePrecisionPattern) {
    EXPECT_EQ(FloatBits(300.0f), 0x43960000u);
    EXPECT_EQ(FloatBits(1.0f), 0x3F800000u);
    EXPECT_EQ(FloatFromBits(0x3F333333u), 0.7f);
    EXPECT_TRUE(std::isnan(FloatFromBits(0x7FC00000u)));
}

TEST(ReplyWord, ReadsRegisterKOfAReadReply) {
    // 01 03 08 | 00 01 | 00 10 | 00 00 | 25 80 | crc: the reply of the simulator to a read of 3000 x4.
    const std::uint8_t frame[] = {0x01, 0x03, 0x08, 0x00, 0x01, 0x00, 0x10,
                                  0x00, 0x00, 0x25, 0x80, 0x5f, 0xe4};
    EXPECT_EQ(ReplyWord(frame, 0), 1);
    EXPECT_EQ(ReplyWord(frame, 1), 16);
    EXPECT_EQ(ReplyWord(frame, 3), 9600);
}

TEST(PutRegisters, FillsTheRequestDataFromByte7) {
    FrameBuffer one;
    PutValue16(one, 300);
    EXPECT_EQ(one.data[7], 0x01);
    EXPECT_EQ(one.data[8], 0x2c);
    EXPECT_EQ(one.data[9], 0x00);

    FrameBuffer two;
    PutValue32(two, 0x3F800000u);
    EXPECT_EQ(two.data[7], 0x3f);
    EXPECT_EQ(two.data[8], 0x80);
    EXPECT_EQ(two.data[9], 0x00);
    EXPECT_EQ(two.data[10], 0x00);
}

TEST(PutRegisters, NeverWritesPastTheDataArea) {
    std::uint16_t words[200];
    for (std::uint16_t &w : words)
        w = 0xABCD;
    FrameBuffer request;
    PutRegisters(request, words, 200);
    EXPECT_EQ(request.data[FrameBuffer::kDataSize - 3], 0xCD); // the last register that fits, before the CRC
    EXPECT_EQ(request.rxCrcHi, 0);
}

} // namespace
} // namespace vexlor

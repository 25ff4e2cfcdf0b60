/*
 * Checks the Modbus CRC and the request builders byte for byte against complete frames. The CRC
 * tests come first, since every built frame ends in that CRC, low byte first. The builders are
 * then run with register numbers and values and compared with the bytes expected on the line. A
 * multiple-register write needs its data placed in the frame buffer before the builder is called,
 * and the last tests cover its size limit and the byte order of 32-bit values.
 */
#include "common/modbus_crc16.h"
#include "modbus/register_values.h"
#include "modbus/requests.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace vexlor {
namespace {

using Bytes = std::vector<std::uint8_t>;

// 0x4B37 is the published check value of this CRC for the nine digits. With a length of zero or
// less no byte is read, and the result is the start value 0xFFFF, even for a null pointer.
TEST(ModbusCrc16, CheckValues) {
    const char *digits = "123456789";
    EXPECT_EQ(ModbusCrc16(reinterpret_cast<const std::uint8_t *>(digits), 9), 0x4B37);
    EXPECT_EQ(ModbusCrc16(nullptr, 0), 0xFFFF);
    const std::uint8_t one = 0;
    EXPECT_EQ(ModbusCrc16(&one, -5), 0xFFFF);
}

// Complete frames, CRC included, as they stand on the line.
class WorkedFrame : public ::testing::TestWithParam<Bytes> {};

// Running the CRC over a frame and its own CRC, sent low byte first, leaves zero. The second check
// splits this up: the CRC of all but the last two bytes must equal the one those bytes hold, so C6
// 08 in the first frame reads as 0x08C6.
TEST_P(WorkedFrame, CrcOverWholeFrameIsZero) {
    const Bytes &f = GetParam();
    EXPECT_EQ(ModbusCrc16(f.data(), static_cast<int>(f.size())), 0x0000);
    EXPECT_EQ(ModbusCrc16(f.data(), static_cast<int>(f.size()) - 2),
              ReceivedCrc(f.data(), static_cast<int>(f.size())));
}

// The list mixes requests of 8 and 13 bytes with a read reply of 21 bytes: 3 bytes of header, 0x10
// = 16 of data and 2 of CRC.
INSTANTIATE_TEST_SUITE_P(
    Frames, WorkedFrame,
    ::testing::Values(Bytes{0x01, 0x03, 0x0B, 0xB8, 0x00, 0x04, 0xC6, 0x08},
                      Bytes{0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x84, 0x0A},
                      Bytes{0x01, 0x06, 0x0F, 0xA2, 0x00, 0x00, 0x2B, 0x3C},
                      Bytes{0x01, 0x10, 0x07, 0xD2, 0x00, 0x02, 0x04, 0x00, 0x00, 0x03, 0xE8, 0x59, 0xA4},
                      Bytes{0x01, 0x06, 0x0F, 0xA2, 0x00, 0xFB, 0x6A, 0xBF},
                      Bytes{0x05, 0x06, 0x07, 0xD0, 0x00, 0x01, 0x49, 0x03},
                      Bytes{0x01, 0x03, 0x10, 0x00, 0x00, 0x03, 0xE8, 0x00, 0x00, 0x07, 0xD0,
                            0x00, 0x00, 0x43, 0x96, 0x00, 0x00, 0x00, 0x00, 0xEC, 0x82}));

// The flag picks the builder: true for a read (function 03), false for a single-register write
// (function 06). Both produce frames of eight bytes.
struct EightByteCase {
    bool read;
    std::uint8_t slave;
    std::uint16_t a, b;
    Bytes frame;
};

class EightByteRequest : public ::testing::TestWithParam<EightByteCase> {};

// The builders fill a buffer of the caller's, which must have room for eight bytes. In the first
// case 3000 becomes 0B B8 and 4 becomes 00 04, high byte first, while the CRC after them goes low
// byte first.
TEST_P(EightByteRequest, MatchesTheWire) {
    const auto &c = GetParam();
    std::uint8_t out[8];
    if (c.read)
        BuildReadRequest(c.slave, c.a, c.b, out);
    else
        BuildWriteSingleRequest(c.slave, c.a, c.b, out);
    EXPECT_EQ(Bytes(out, out + 8), c.frame);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, EightByteRequest,
    ::testing::Values(EightByteCase{true, 1, 3000, 4, {0x01, 0x03, 0x0B, 0xB8, 0x00, 0x04, 0xC6, 0x08}},
                      EightByteCase{true, 1, 0, 1, {0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x84, 0x0A}},
                      EightByteCase{true, 1, 1000, 8, {0x01, 0x03, 0x03, 0xE8, 0x00, 0x08, 0xC4, 0x7C}},
                      EightByteCase{false, 1, 4002, 0, {0x01, 0x06, 0x0F, 0xA2, 0x00, 0x00, 0x2B, 0x3C}},
                      EightByteCase{false, 1, 2000, 1, {0x01, 0x06, 0x07, 0xD0, 0x00, 0x01, 0x48, 0x87}},
                      EightByteCase{false, 1, 2001, 1, {0x01, 0x06, 0x07, 0xD1, 0x00, 0x01, 0x19, 0x47}},
                      EightByteCase{false, 1, 1, 3, {0x01, 0x06, 0x00, 0x01, 0x00, 0x03, 0x98, 0x0B}},
                      EightByteCase{false, 1, 3000, 5, {0x01, 0x06, 0x0B, 0xB8, 0x00, 0x05, 0xCB, 0xC8}}));

// Four registers give 2 * 4 + 5 = 13 bytes. The result is kept to eight bits: 125 gives exactly
// 255, while 128 gives 261, which wraps to 5.
TEST(ExpectedReadReplyLength, IsTwoNPlusFiveInEightBits) {
    EXPECT_EQ(ExpectedReadReplyLength(4), 13);
    EXPECT_EQ(ExpectedReadReplyLength(11), 27);
    EXPECT_EQ(ExpectedReadReplyLength(49), 103);
    EXPECT_EQ(ExpectedReadReplyLength(0), 5);
    EXPECT_EQ(ExpectedReadReplyLength(125), 255);
    EXPECT_EQ(ExpectedReadReplyLength(128), 5);
    EXPECT_EQ(ExpectedReadReplyLength(0x0104), 13); // only the low byte of N counts
}

// Holds the data bytes as the caller places them and the whole frame expected around them.
struct Write16Case {
    std::uint16_t reg, count;
    Bytes data;
    Bytes frame;
};

class WriteMultipleRequest : public ::testing::TestWithParam<Write16Case> {};

TEST_P(WriteMultipleRequest, MatchesTheWire) {
    const auto &c = GetParam();
    FrameBuffer request;
    // The data goes in before the build call, behind the seven bytes for address, function,
    // register, count and byte count. The builder adds that header and the CRC around it.
    std::memcpy(request.data + 7, c.data.data(), c.data.size());
    ASSERT_TRUE(BuildWriteMultipleRequest(1, c.reg, c.count, request));
    ASSERT_EQ(request.txLength, c.frame.size());
    EXPECT_EQ(Bytes(request.data, request.data + request.txLength), c.frame);
    // The buffer also keeps the two CRC bytes separately, and they must match the end of the
    // frame: low byte first, then high.
    EXPECT_EQ(request.txCrcLo, c.frame[c.frame.size() - 2]);
    EXPECT_EQ(request.txCrcHi, c.frame.back());
}

// The byte count in the frame is twice the register count: 04 for two registers, 02 for the single
// one in the last case. FF FF FE 0C is -500 in two's complement.
INSTANTIATE_TEST_SUITE_P(
    Requests, WriteMultipleRequest,
    ::testing::Values(
        Write16Case{2002,
                    2,
                    {0x00, 0x00, 0x03, 0xE8},
                    {0x01, 0x10, 0x07, 0xD2, 0x00, 0x02, 0x04, 0x00, 0x00, 0x03, 0xE8, 0x59, 0xA4}},
        Write16Case{2002,
                    2,
                    {0xFF, 0xFF, 0xFF, 0xFF},
                    {0x01, 0x10, 0x07, 0xD2, 0x00, 0x02, 0x04, 0xFF, 0xFF, 0xFF, 0xFF, 0x58, 0x8E}},
        Write16Case{2004,
                    2,
                    {0xFF, 0xFF, 0xFE, 0x0C},
                    {0x01, 0x10, 0x07, 0xD4, 0x00, 0x02, 0x04, 0xFF, 0xFF, 0xFE, 0x0C, 0x99, 0x71}},
        Write16Case{2010,
                    2,
                    {0x41, 0x45, 0x70, 0xA4},
                    {0x01, 0x10, 0x07, 0xDA, 0x00, 0x02, 0x04, 0x41, 0x45, 0x70, 0xA4, 0x79, 0x2E}},
        Write16Case{3036,
                    2,
                    {0x43, 0x96, 0x00, 0x00},
                    {0x01, 0x10, 0x0B, 0xDC, 0x00, 0x02, 0x04, 0x43, 0x96, 0x00, 0x00, 0x78, 0x3E}},
        Write16Case{
            100, 1, {0x01, 0x2C}, {0x01, 0x10, 0x00, 0x64, 0x00, 0x01, 0x02, 0x01, 0x2C, 0xAE, 0x39}}));

// A frame takes 9 bytes besides its data, so 123 registers are the most that fit. 124 would need 9
// + 248 = 257 bytes; the builder then returns false and leaves the length and the first byte as
// they were.
TEST(WriteMultipleRequest, RefusesWhatDoesNotFitTheDataArea) {
    FrameBuffer request;
    EXPECT_TRUE(BuildWriteMultipleRequest(1, 0, 123, request)); // 9 + 246 = 255 bytes
    EXPECT_EQ(request.txLength, 255);
    FrameBuffer untouched;
    EXPECT_FALSE(BuildWriteMultipleRequest(1, 0, 124, untouched));
    EXPECT_EQ(untouched.txLength, 0);
    EXPECT_EQ(untouched.data[0], 0);
}

// The value lands in bytes 7 to 10, where BuildWriteMultipleRequest expects its data. 0x43960000
// is the bit pattern of the float 300.0.
TEST(PutValue32, MostSignificantByteFirst) {
    FrameBuffer request;
    PutValue32(request, 0x43960000u);
    EXPECT_EQ(Bytes(request.data + 7, request.data + 11), (Bytes{0x43, 0x96, 0x00, 0x00}));
}

} // namespace
} // namespace vexlor

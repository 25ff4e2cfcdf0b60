// The traffic log's frame summaries, on the worked frames of the drive's protocol and replies of the
// simulator's libmodbus engine.
#include "modbus/frame_summary.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace vexlor {
namespace {

// Parses hex numbers separated by spaces, in either letter case, until extraction fails at the end
// of the text. An empty string gives an empty vector, which is how a case says that nothing
// arrived.
std::vector<std::uint8_t> Bytes(const std::string &hex) {
    std::istringstream in(hex);
    std::vector<std::uint8_t> out;
    unsigned b = 0;
    // The target is an unsigned int because extraction into a uint8_t would read one character
    // instead of a number.
    while (in >> std::hex >> b)
        out.push_back(static_cast<std::uint8_t>(b));
    return out;
}

struct RequestCase {
    const char *frame;
    const char *summary;
};

class RequestSummaryTest : public ::testing::TestWithParam<RequestCase> {};

TEST_P(RequestSummaryTest, NamesFunctionRegistersAndCrc) {
    const auto frame = Bytes(GetParam().frame);
    EXPECT_EQ(SummarizeRequest(frame.data(), static_cast<int>(frame.size())), GetParam().summary);
}

// The CRC travels low byte first: C6 08 at the end of the first frame reads as 0x08c6, and
// changing its last byte to 09 gives the carried 0x09c6. Registers and values travel high byte
// first, so 0B B8 is 3000. A frame that is too short is only counted, not decoded.
INSTANTIATE_TEST_SUITE_P(
    Frames, RequestSummaryTest,
    ::testing::Values(
        RequestCase{"01 03 0B B8 00 04 C6 08",
                    "slave 1, 03 read holding registers, first 3000, count 4, CRC good"},
        RequestCase{"01 06 0F A2 00 FB 6A BF",
                    "slave 1, 06 write single register 4002, value 251 (0x00fb), CRC good"},
        RequestCase{"01 10 0B DC 00 02 04 43 96 00 00 78 3E",
                    "slave 1, 16 write multiple registers, first 3036, count 2, 4 data bytes, CRC good"},
        RequestCase{"01 03 0B B8 00 04 C6 09",
                    "slave 1, 03 read holding registers, first 3000, count 4, CRC bad "
                    "(carries 0x09c6, computed 0x08c6)"},
        RequestCase{"01 03", "2 bytes, too short for a frame"},
        RequestCase{"", "0 bytes, too short for a frame"}));

// The request goes along because a read reply carries no register address of its own.
struct ReplyCase {
    const char *request;
    const char *reply;
    const char *summary;
};

class ReplySummaryTest : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(ReplySummaryTest, DecodesAgainstItsRequest) {
    const auto request = Bytes(GetParam().request);
    const auto reply = Bytes(GetParam().reply);
    EXPECT_EQ(SummarizeReply(reply.data(), static_cast<int>(reply.size()), request.data(),
                             static_cast<int>(request.size())),
              GetParam().summary);
}

// An exception sets the top bit of the function, so 83 answers 03, and the next byte is the code.
// Registers are numbered from the request's first one: 03 E8 is 1000, so the sixth word, 43 96, is
// listed as 1005=17302. A bad CRC or a wrong slave is reported beside the decoded data, not in
// place of it.
INSTANTIATE_TEST_SUITE_P(
    Frames, ReplySummaryTest,
    ::testing::Values(
        ReplyCase{"02 03 13 88 00 01 00 97", "02 83 02 30 f1",
                  "slave 2, exception to 03: code 02 illegal data address, CRC good"},
        ReplyCase{"01 03 00 00 00 01 84 0A", "01 83 02 C0 F1",
                  "slave 1, exception to 03: code 02 illegal data address, CRC good"},
        ReplyCase{"01 03 00 00 00 01 84 0A", "01 03 02 00 2a 39 9b",
                  "slave 1, 03 reply, 2 data bytes: 0=42, CRC good"},
        ReplyCase{"01 03 03 E8 00 08 C4 7C", "01 03 10 00 00 03 E8 00 00 07 D0 00 00 43 96 00 00 00 00 EC 82",
                  "slave 1, 03 reply, 16 data bytes: 1000=0 1001=1000 1002=0 1003=2000 1004=0 1005=17302 "
                  "1006=0 1007=0, CRC good"},
        ReplyCase{"01 06 0F A2 00 FB 6A BF", "01 06 0F A2 00 FB 6A BF",
                  "slave 1, 06 reply, register 4002, value 251 (0x00fb), CRC good"},
        ReplyCase{"01 03 00 00 00 01 84 0A", "01 03 02 00 2a 39 9a",
                  "slave 1, 03 reply, 2 data bytes: 0=42, CRC bad (carries 0x9a39, computed 0x9b39)"},
        ReplyCase{"02 03 00 00 00 01 84 39", "01 03 02 00 2a 39 9b",
                  "slave 1, 03 reply, 2 data bytes: 0=42, not the slave asked (2), CRC good"},
        ReplyCase{"01 03 00 00 00 01 84 0A", "", "no reply"},
        ReplyCase{"01 03 00 00 00 01 84 0A", "01", "1 byte, too short for a frame"}));

TEST(ExceptionCodes, HaveTheirStandardMeanings) {
    EXPECT_STREQ(ExceptionCodeMeaning(1), "illegal function");
    EXPECT_STREQ(ExceptionCodeMeaning(2), "illegal data address");
    EXPECT_STREQ(ExceptionCodeMeaning(3), "illegal data value");
    EXPECT_STREQ(ExceptionCodeMeaning(4), "slave device failure");
    EXPECT_STREQ(ExceptionCodeMeaning(0x0B), "gateway target device failed to respond");
    // An unlisted code still gives a printable text.
    EXPECT_STREQ(ExceptionCodeMeaning(0x42), "unknown exception code");
}

TEST(ReplySummary, ReadsNothingBeyondAShortOrLyingFrame) {
    // A byte count far beyond the bytes that arrived: only the registers present are listed.
    const auto request = Bytes("01 03 0B B8 00 04 C6 08");
    const auto reply = Bytes("01 03 f0 00 01 00");
    const std::string s = SummarizeReply(reply.data(), static_cast<int>(reply.size()), request.data(), 8);
    EXPECT_NE(s.find("240 data bytes"), std::string::npos) << s;
    // Expected are 3 header bytes, the 240 data bytes claimed and 2 CRC bytes, 245 in all.
    EXPECT_NE(s.find("length 6 (expected 245)"), std::string::npos) << s;
    // Without a request there is no slave to compare with, so no mismatch may be reported.
    EXPECT_EQ(SummarizeReply(reply.data(), static_cast<int>(reply.size()), nullptr, 0).find("not the"),
              std::string::npos);
}

} // namespace
} // namespace vexlor

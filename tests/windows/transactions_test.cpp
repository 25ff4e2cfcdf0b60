// The main window's three transactions as a Windows program, on a COM port that Wine maps to the drive
// simulator: a read of the factory registers, writes with function 06 and 16 read back, and the status
// codes of a silent drive and of replies with a wrong CRC.
#include "modbus/transactions.h"
#include "serial/port_table.h"
#include "tests/windows/sim_com.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexlor {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Holds one line and one reply buffer per test. A test calls Open first; the echo callbacks then
// keep the latest sent and received line for comparison.
class ComTransactionTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetPortTable(); }
    void TearDown() override {
        if (line.slot >= 0)
            ClosePort(line.slot);
    }

    // Opens the COM port in the variable on the line; fails the test when there is none.
    void Open(const char *variable) {
        const int com = test::ComFromEnvironment(variable);
        ASSERT_GT(com, 0) << test::MissingComMessage(variable);
        line.slot = OpenPort(com, 9600, nullptr);
        ASSERT_GE(line.slot, 0) << "COM" << com;
        // Each call overwrites the text, so after several transactions only the last line is left.
        line.echo.sendLine = [this](const std::string &l) { sent = l; };
        line.echo.receiveLine = [this](const std::string &l) { received = l; };
    }

    TransactionStatus Read(std::uint16_t first, std::uint16_t count) {
        // Starts at a value other than the expected 0, so the check below also proves that the
        // call set it.
        std::uint8_t sendStatus = 99;
        const TransactionStatus status = ReadHoldingRegisters(line, 1, first, count, reply, sendStatus);
        EXPECT_EQ(sendStatus, 0);
        return status;
    }

    // The data follow three bytes: address, function code and byte count. Each register takes two
    // bytes, so a count of 2 gives bytes 3 to 6.
    Bytes ReplyData(int count) const { return Bytes(reply.data + 3, reply.data + 3 + 2 * count); }

    ModbusLine line;
    FrameBuffer reply;
    std::string sent;
    std::string received;
};

TEST_F(ComTransactionTest, ReadOfFourRegistersGivesTheFactoryValues) {
    // A fatal failure inside Open only returns from Open; this wrapper ends the test as well.
    ASSERT_NO_FATAL_FAILURE(Open("VEXLOR_SIM_COM"));
    ASSERT_EQ(Read(3000, 4), kStatusOk);
    // address 1, subdivision 16, work mode 0, baud rate 9600
    EXPECT_EQ(Bytes(reply.data, reply.data + 11),
              (Bytes{0x01, 0x03, 0x08, 0x00, 0x01, 0x00, 0x10, 0x00, 0x00, 0x25, 0x80}));
    // 3 leading bytes, 8 data bytes and 2 CRC bytes.
    EXPECT_EQ(reply.rxLength, 13);
    // 0b b8 is register 3000, 00 04 the count and c6 08 the CRC.
    EXPECT_EQ(sent, "发送功能码[03]: 01 03 0b b8 00 04 c6 08");
    EXPECT_EQ(received.rfind("返回03[13]: 01 03 08 00 01 00 10 00 00 25 80 ", 0), 0u) << received;
}

TEST_F(ComTransactionTest, WriteSingleRegisterIsEchoedAndReadsBack) {
    ASSERT_NO_FATAL_FAILURE(Open("VEXLOR_SIM_COM"));
    // In the frame, 3020 appears as 0b cc and 77 as 00 4d. The normal reply to function 06 repeats
    // the request, so both lines carry the same bytes.
    ASSERT_EQ(WriteSingleRegister(line, 1, 3020, 77, 1000), kStatusOk);
    EXPECT_EQ(sent.rfind("Send[Function Code:06]: 01 06 0b cc 00 4d ", 0), 0u) << sent;
    EXPECT_EQ(received.rfind("Function Code06[8]: 01 06 0b cc 00 4d ", 0), 0u) << received;
    ASSERT_EQ(Read(3020, 1), kStatusOk);
    EXPECT_EQ(ReplyData(1), (Bytes{0x00, 0x4d}));
}

TEST_F(ComTransactionTest, WriteMultipleRegistersIsAnsweredAndReadsBack) {
    ASSERT_NO_FATAL_FAILURE(Open("VEXLOR_SIM_COM"));
    FrameBuffer request;
    // The 32-bit value fills registers 3025 and 3026, high word first, as the read below confirms.
    PutValue32(request, 0x3e800000); // 0.25 as a float
    ASSERT_EQ(WriteMultipleRegisters(line, 1, 3025, request, 1000), kStatusOk);
    // 7 bytes up to and including the byte count, 4 data bytes and 2 CRC bytes.
    EXPECT_EQ(request.txLength, 13);
    EXPECT_EQ(sent.rfind("Send[Function Code16]: 01 10 0b d1 00 02 04 3e 80 00 00 ", 0), 0u) << sent;
    EXPECT_EQ(received.rfind("Function Code16[8]: 01 10 0b d1 00 02 ", 0), 0u) << received;
    ASSERT_EQ(Read(3025, 2), kStatusOk);
    EXPECT_EQ(ReplyData(2), (Bytes{0x3e, 0x80, 0x00, 0x00}));
}

// One faulty port with the status expected from each of the three transactions.
struct FaultCase {
    const char *name;
    const char *comVariable;
    TransactionStatus read;
    TransactionStatus writeSingle;
    TransactionStatus writeMultiple;
};

class FaultyDrive : public ComTransactionTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FaultyDrive, EveryTransactionGivesItsStatusAndLeavesTheReceiveLine) {
    const FaultCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Open(c.comVariable));
    EXPECT_EQ(Read(3000, 4), c.read);
    EXPECT_EQ(WriteSingleRegister(line, 1, 3020, 5, 200), c.writeSingle);
    FrameBuffer request;
    PutValue32(request, 0x3f800000);
    EXPECT_EQ(WriteMultipleRegisters(line, 1, 3025, request, 200), c.writeMultiple);
    // Stays empty for the wrong CRC too, although bytes did arrive: a rejected reply is not
    // echoed.
    EXPECT_EQ(received, "");
}

// The last argument names each case after its name field, which must therefore be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Faults, FaultyDrive,
    ::testing::Values(FaultCase{"silent", "VEXLOR_SILENT_COM", kStatusNoReply, kStatusNoReply,
                                kStatusNoReply},
                      FaultCase{"badcrc", "VEXLOR_BADCRC_COM", kStatusCrc, kStatusCrc, kStatusCrc}),
    [](const ::testing::TestParamInfo<FaultCase> &p) { return std::string(p.param.name); });

} // namespace
} // namespace vexlor

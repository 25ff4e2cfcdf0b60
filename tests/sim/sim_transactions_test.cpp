// The tool's own transactions against the simulator, over the real serial port table: good requests
// give status 0, every injected fault gives the status code its failure stands for.

#include "modbus/transactions.h"
#include "serial/port_table.h"
#include "tests/support/sim_process.h"

#include <gtest/gtest.h>

namespace vexlor::test {
namespace {

// Runs the tool's three register transactions against a simulator and compares the status each one
// returns with the fault that was injected. All cases share one simulator and one open port slot,
// held in static members, so every case must leave the line usable for the next. A case arms its
// fault for a single request, runs the transaction, purges the port's input and runs the same
// transaction again, which must succeed.
enum class Request { Read, WriteSingle, WriteMultiple };

// The test adds ":count=1" to the fault text, so the text must not hold a count itself. The name
// becomes part of the test's name and has to be unique and free of spaces.
struct FaultCase {
    const char *name;
    const char *fault; // nullptr: no fault
    Request request;
    TransactionStatus expected;
};

class SimTransactions : public ::testing::TestWithParam<FaultCase> {
  protected:
    static void SetUpTestSuite() {
        ResetPortTable();
        sim_ = new SimProcess();
        slot_ = OpenPortPath(sim_->devicePath(), 9600, nullptr);
    }
    // The port is closed while the simulator still holds the other end, the reverse of the order
    // in which they were set up.
    static void TearDownTestSuite() {
        ClosePort(slot_);
        delete sim_;
        sim_ = nullptr;
    }

    TransactionStatus Run(Request request) {
        ModbusLine line;
        line.slot = slot_;
        // Keeps the text of the received reply, so that a test can tell whether a reply was
        // echoed.
        line.echo.receiveLine = [this](const std::string &text) { received_ = text; };
        FrameBuffer buffer;
        switch (request) {
        case Request::Read: {
            std::uint8_t sendStatus = 0;
            const TransactionStatus status = ReadHoldingRegisters(line, 1, 3000, 4, buffer, sendStatus);
            if (status == kStatusOk) {
                // Address, function and byte count come first, so the data starts at index 3, high
                // byte first; index 4 is the low byte of register 3000.
                EXPECT_EQ(buffer.data[4], 1) << "register 3000 holds address 1";
            }
            return status;
        }
        case Request::WriteSingle:
            // 50 is the factory value of 3020, so the write leaves the shared simulator as it was.
            return WriteSingleRegister(line, 1, 3020, 50, 300);
        case Request::WriteMultiple:
            PutValue32(buffer, 0x42F00000); // 120.0 rpm
            return WriteMultipleRegisters(line, 1, 2010, buffer, 300);
        }
        return 0xFF;
    }

    static SimProcess *sim_;
    static int slot_;
    std::string received_;
};

SimProcess *SimTransactions::sim_ = nullptr;
int SimTransactions::slot_ = -1;

TEST_P(SimTransactions, GiveTheStatusOfTheirFailure) {
    // The suite's set-up does not check the slot, so each test does so before using it.
    ASSERT_GE(slot_, 0) << "the serial table could not open " << sim_->devicePath();
    const FaultCase &c = GetParam();
    if (c.fault) {
        ASSERT_EQ(sim_->Command(std::string(c.fault) + ":count=1").rfind("ok", 0), 0u);
    }
    EXPECT_EQ(Run(c.request), c.expected);
    // A reply is echoed exactly when the transaction succeeds; after a failure the text must still
    // be empty.
    EXPECT_EQ(received_.empty(), c.expected != kStatusOk) << received_;
    // Bytes left over from a damaged reply would otherwise be read as the start of the next one.
    PurgePortInput(slot_);
    received_.clear();
    EXPECT_EQ(Run(c.request), kStatusOk) << "the line is good again after the fault";
}

// The same fault can end in different codes. A write's reply has 8 bytes; cut to 6 or replaced by
// a 5-byte exception it gives kStatusLength, while a read gives kStatusCrc for both. A reply
// carrying address 7 is accepted with kStatusOk.
INSTANTIATE_TEST_SUITE_P(
    Faults, SimTransactions,
    ::testing::Values(FaultCase{"ReadGood", nullptr, Request::Read, kStatusOk},
                      FaultCase{"WriteSingleGood", nullptr, Request::WriteSingle, kStatusOk},
                      FaultCase{"WriteMultipleGood", nullptr, Request::WriteMultiple, kStatusOk},
                      FaultCase{"ReadSilent", "silent", Request::Read, kStatusNoReply},
                      FaultCase{"WriteSingleSilent", "silent", Request::WriteSingle, kStatusNoReply},
                      FaultCase{"WriteMultipleSilent", "silent", Request::WriteMultiple, kStatusNoReply},
                      FaultCase{"ReadShort", "short=2", Request::Read, kStatusCrc},
                      FaultCase{"WriteSingleShort", "short=2", Request::WriteSingle, kStatusLength},
                      FaultCase{"WriteMultipleShort", "short=2", Request::WriteMultiple, kStatusLength},
                      FaultCase{"ReadBadCrc", "badcrc", Request::Read, kStatusCrc},
                      FaultCase{"WriteSingleBadCrc", "badcrc", Request::WriteSingle, kStatusCrc},
                      FaultCase{"WriteMultipleBadCrc", "badcrc", Request::WriteMultiple, kStatusCrc},
                      FaultCase{"ReadException", "exception=2", Request::Read, kStatusCrc},
                      FaultCase{"WriteSingleException", "exception=2", Request::WriteSingle, kStatusLength},
                      FaultCase{"WriteMultipleException", "exception=2", Request::WriteMultiple,
                                kStatusLength},
                      FaultCase{"ReadOtherAddress", "addr=7", Request::Read, kStatusOk},
                      FaultCase{"WriteSingleOtherAddress", "addr=7", Request::WriteSingle, kStatusOk},
                      FaultCase{"WriteMultipleLate", "late=100", Request::WriteMultiple, kStatusOk}),
    [](const ::testing::TestParamInfo<FaultCase> &p) { return p.param.name; });

} // namespace
} // namespace vexlor::test

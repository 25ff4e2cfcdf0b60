// The simulator's registers seen by an independent master (libmodbus): factory configuration, the
// flash file across restarts, default loading, start address, exception replies.

#include "tests/sim/libmodbus_master.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_process.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace vexlor::test {
namespace {

// Checks the simulator's registers from the master's side: factory values, storing, loading,
// addressing and refused requests. Writes to the configuration change the working values at once,
// but they outlast the process only after 0 is written to 4002, which stores them in the file
// named by --state; 251 in the same register brings the factory values back. Restart tests end the
// first simulator in an inner block before the next one opens its file. The table at the end sends
// each bad request to a fresh simulator and then checks that it still answers.
TEST(SimRegisters, FactoryConfigurationInTheToolsFourReadBlocks) {
    SimProcess sim;
    LibmodbusMaster m(sim.devicePath(), 1);
    const auto b1 = m.Read(3000, 4);
    ASSERT_EQ(b1.size(), 4u) << modbus_strerror(m.error);
    EXPECT_EQ(b1, (std::vector<std::uint16_t>{1, 16, 0, 9600}));
    // The block runs from 3010 to 3020, so index 4 is register 3014 and index 10 is register 3020.
    const auto b2 = m.Read(3010, 11);
    ASSERT_EQ(b2.size(), 11u);
    EXPECT_EQ(Int32Of(b2, 0), 200000);
    EXPECT_EQ(Int32Of(b2, 4), 3200);
    EXPECT_EQ(b2[10], 50);
    const auto b3 = m.Read(3025, 4);
    ASSERT_EQ(b3.size(), 4u);
    // The raw words pin the word order, high word at the lower address, without relying on the
    // helper that joins them.
    EXPECT_EQ(b3[0], 0x3F33); // 0.7f = 0x3F333333
    EXPECT_EQ(b3[1], 0x3333);
    EXPECT_FLOAT_EQ(FloatOf(b3, 2), 300.0f);
    const auto b4 = m.Read(3036, 4);
    ASSERT_EQ(b4.size(), 4u);
    EXPECT_FLOAT_EQ(FloatOf(b4, 0), 60.0f);
    EXPECT_FLOAT_EQ(FloatOf(b4, 2), 120.0f);
}

TEST(SimRegisters, StoredConfigurationSurvivesARestart) {
    ScratchDir dir;
    const std::string flash = dir.File("flash.txt");
    {
        SimProcess sim({"--state", flash});
        LibmodbusMaster m(sim.devicePath(), 1);
        ASSERT_TRUE(m.Write(3001, 32)) << modbus_strerror(m.error);
        ASSERT_TRUE(m.WriteFloat(3036, 75.5f));
        // -5 is 0xFFFFFFFB, so both words and the sign have to come back from the file.
        ASSERT_TRUE(m.Write32(3010, static_cast<std::uint32_t>(-5)));
        ASSERT_TRUE(m.Write(4002, 0)) << modbus_strerror(m.error);
        ASSERT_TRUE(m.Write(3001, 64)); // changed after the store: lost at the restart
    }
    SimProcess sim({"--state", flash});
    LibmodbusMaster m(sim.devicePath(), 1);
    EXPECT_EQ(m.Read1(3001), 32);
    const auto speeds = m.Read(3036, 2);
    ASSERT_EQ(speeds.size(), 2u);
    EXPECT_FLOAT_EQ(FloatOf(speeds, 0), 75.5f);
    EXPECT_EQ(Int32Of(m.Read(3010, 2), 0), -5);
}

TEST(SimRegisters, FailedStoreAnswersWithADeviceFailure) {
    ScratchDir dir;
    // The folder does not exist. The simulator starts all the same, and the trouble shows when it
    // is told to store.
    SimProcess sim({"--state", dir.File("no-such-folder/flash.txt")});
    LibmodbusMaster m(sim.devicePath(), 1);
    EXPECT_FALSE(m.Write(4002, 0));
    // EMBXSFAIL is libmodbus's errno for exception code 4, the device failure.
    EXPECT_EQ(m.error, EMBXSFAIL) << modbus_strerror(m.error);
    // The simulator is stopped first so that its error output is complete when it is searched.
    sim.Stop();
    EXPECT_NE(sim.stderrText().find("storing the configuration failed"), std::string::npos)
        << sim.stderrText();
}

TEST(SimRegisters, LoadDefaultsCommandRestoresTheFactorySet) {
    SimProcess sim;
    LibmodbusMaster m(sim.devicePath(), 1);
    ASSERT_TRUE(m.Write(3001, 128));
    // Both registers are moved off their factory values first, or the reads below would prove
    // nothing.
    ASSERT_TRUE(m.Write(3020, 0xFFFF));
    ASSERT_TRUE(m.Write(4002, 251));
    EXPECT_EQ(m.Read1(3001), 16);
    EXPECT_EQ(m.Read1(3020), 50);
}

TEST(SimRegisters, CorruptFlashFileGivesDefaultsAndAWarning) {
    ScratchDir dir;
    const std::string flash = dir.File("flash.txt");
    // The line for 3000 is good and the one for 3001 is not. The file is refused as a whole: had
    // address 5 been taken over, the master at address 1 would get no answer.
    std::ofstream(flash) << "vexlor-sim configuration 1\n3000 0x0005\n3001 nonsense\n";
    SimProcess sim({"--state", flash});
    LibmodbusMaster m(sim.devicePath(), 1);
    EXPECT_EQ(m.Read1(3001), 16);
    sim.Stop();
    EXPECT_NE(sim.stderrText().find("corrupt"), std::string::npos) << sim.stderrText();
}

TEST(SimRegisters, StoredAddressAppliesAtTheNextStartUnlessSlaveIsGiven) {
    ScratchDir dir;
    const std::string flash = dir.File("flash.txt");
    {
        SimProcess sim({"--state", flash});
        LibmodbusMaster m(sim.devicePath(), 1);
        // The register changes at once, but the address the simulator listens to is fixed at its
        // start.
        ASSERT_TRUE(m.Write(3000, 3));
        ASSERT_TRUE(m.Write(4002, 0));
        EXPECT_EQ(m.Read1(3000), 3) << "still answering at 1 until restarted";
    }
    {
        SimProcess sim({"--state", flash});
        LibmodbusMaster m(sim.devicePath(), 3, 300);
        EXPECT_EQ(m.Read1(3001), 16) << modbus_strerror(m.error);
    }
    // The option wins over the stored 3, and register 3000 then reports 9 as well.
    SimProcess sim({"--state", flash, "--slave", "9"});
    LibmodbusMaster m(sim.devicePath(), 9);
    EXPECT_EQ(m.Read1(3000), 9);
}

TEST(SimRegisters, RequestForAnotherAddressIsIgnoredAndTheNextOneAnswered) {
    SimProcess sim;
    LibmodbusMaster m(sim.devicePath(), 7, 300);
    // A slave stays silent on frames for others, so the master sees a timeout, not an exception
    // reply.
    EXPECT_TRUE(m.Read(3000, 1).empty());
    EXPECT_EQ(m.error, ETIMEDOUT);
    m.SetSlave(1);
    EXPECT_EQ(m.Read1(3001), 16) << modbus_strerror(m.error);
    EXPECT_EQ(SimCounter(sim.Command("stats"), "ignored"), 1);
}

// libmodbus reports an exception reply as -1 with an errno: EMBXILFUN for code 1, an unsupported
// function, and EMBXILADD for code 2, a bad address.
struct ExceptionCase {
    const char *name;
    std::function<int(modbus_t *)> request;
    int expectedErrno;
};

class SimExceptions : public ::testing::TestWithParam<ExceptionCase> {};

TEST_P(SimExceptions, AnswerWithTheExceptionReply) {
    SimProcess sim;
    LibmodbusMaster m(sim.devicePath(), 1);
    // Cleared so that an errno left by an earlier call cannot satisfy the check.
    errno = 0;
    EXPECT_EQ(GetParam().request(m.ctx()), -1);
    EXPECT_EQ(errno, GetParam().expectedErrno) << modbus_strerror(errno);
    EXPECT_EQ(m.Read1(3001), 16) << "answers normally afterwards";
}

// These buffers are at namespace scope because the lambdas in the table capture nothing. Their
// content is never checked; they must hold the largest request, up to 16 bytes of slave id.
std::uint16_t regs[16];
std::uint8_t bits[16];

// Some cases sit just past valid ground: 3036 with a count of 5 runs one register beyond the block
// that ends at 3039, and 1004 is the state register, which can be read but not written.
INSTANTIATE_TEST_SUITE_P(
    Registers, SimExceptions,
    ::testing::Values(
        ExceptionCase{"UnknownRegister", [](modbus_t *c) { return modbus_read_registers(c, 5000, 1, regs); },
                      EMBXILADD},
        ExceptionCase{"UnusedGap", [](modbus_t *c) { return modbus_read_registers(c, 4000, 2, regs); },
                      EMBXILADD},
        ExceptionCase{"ReadPastTheBlock", [](modbus_t *c) { return modbus_read_registers(c, 3036, 5, regs); },
                      EMBXILADD},
        ExceptionCase{"WriteToStatus", [](modbus_t *c) { return modbus_write_register(c, 1004, 1); },
                      EMBXILADD},
        ExceptionCase{"WriteUnknownRegister", [](modbus_t *c) { return modbus_write_register(c, 2500, 1); },
                      EMBXILADD},
        ExceptionCase{"InputRegisters",
                      [](modbus_t *c) { return modbus_read_input_registers(c, 1000, 1, regs); }, EMBXILFUN},
        ExceptionCase{"Coils", [](modbus_t *c) { return modbus_read_bits(c, 0, 8, bits); }, EMBXILFUN},
        ExceptionCase{"ReportSlaveId", [](modbus_t *c) { return modbus_report_slave_id(c, 16, bits); },
                      EMBXILFUN}),
    [](const ::testing::TestParamInfo<ExceptionCase> &p) { return p.param.name; });

} // namespace
} // namespace vexlor::test

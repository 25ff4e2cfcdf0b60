// A line of several simulated drives (--slave 1-3) as an independent master (libmodbus) sees it: each
// address answers only its own requests with its own registers, motion and flash file; an address
// that no drive has stays silent; faults and forced states can name one drive; a broadcast reaches
// every drive and none answers.

#include "tests/sim/libmodbus_master.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace vexlor::test {
namespace {

// First of the eight status registers the tests read in one request: words 0 and 1 hold the
// position reached, words 2 and 3 the target.
constexpr int kStatusPosition = 1000;
constexpr int kStatusRunState = 1004;

// GoogleTest builds a new fixture for each test, so no test finds flash files left by another.
class SimDriveLine : public ::testing::Test {
  protected:
    // The file that belongs to one drive when --state names flash.txt in dir and the line has
    // several drives.
    std::string Flash(int slave) const { return dir.File("flash-slave" + std::to_string(slave) + ".txt"); }

    ScratchDir dir;
};

TEST_F(SimDriveLine, EachAddressAnswersWithItsOwnRegistersAndMotion) {
    SimProcess sim({"--slave", "1-3"});
    LibmodbusMaster m(sim.devicePath(), 1, 300);
    for (int slave = 1; slave <= 3; ++slave) {
        m.SetSlave(slave);
        EXPECT_EQ(m.Read1(3000), slave) << "each drive shows its own address";
    }
    m.SetSlave(2);
    ASSERT_TRUE(m.Write(3001, 64)) << modbus_strerror(m.error);
    ASSERT_TRUE(m.Write32(2004, 400)) << modbus_strerror(m.error); // forward by 400 steps
    // Gives the motor time to leave zero. The check below asks only for a position above 0, so the
    // move need not be finished by then.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto moved = m.Read(kStatusPosition, 8);
    ASSERT_EQ(moved.size(), 8u) << modbus_strerror(m.error);
    EXPECT_GT(Int32Of(moved, 0), 0) << "drive 2 runs";
    EXPECT_EQ(Int32Of(moved, 2), 400);
    for (int other : {1, 3}) {
        m.SetSlave(other);
        // 16 is the value the drive starts with; the 64 written to drive 2 must not show up here.
        EXPECT_EQ(m.Read1(3001), 16) << "drive " << other << " keeps its own subdivision";
        const auto still = m.Read(kStatusPosition, 8);
        ASSERT_EQ(still.size(), 8u) << modbus_strerror(m.error);
        EXPECT_EQ(Int32Of(still, 0), 0) << "drive " << other << " has not moved";
        EXPECT_EQ(Int32Of(still, 2), 0);
    }
    EXPECT_EQ(sim.Stop(), 0);
    const std::string counters = sim.stderrText();
    // Drives 1 and 3 were each asked for 3000, 3001 and the status block, 3 requests. Drive 2 got
    // one read of 3000, two writes and one status read, 4 requests.
    EXPECT_NE(counters.find("vexlor-sim: slave 1: requests=3 answered=3\n"), std::string::npos) << counters;
    EXPECT_NE(counters.find("vexlor-sim: slave 2: requests=4 answered=4\n"), std::string::npos) << counters;
    EXPECT_NE(counters.find("vexlor-sim: slave 3: requests=3 answered=3\n"), std::string::npos) << counters;
}

TEST_F(SimDriveLine, AnAddressWithoutADriveStaysSilentAndTheLineGoesOn) {
    SimProcess sim({"--slave", "2,5"});
    LibmodbusMaster m(sim.devicePath(), 1, 200);
    for (int absent : {1, 3, 247}) {
        m.SetSlave(absent);
        EXPECT_TRUE(m.Read(3000, 1).empty()) << absent;
        EXPECT_EQ(m.error, ETIMEDOUT) << absent << ": " << modbus_strerror(m.error);
    }
    m.SetSlave(5);
    EXPECT_EQ(m.Read1(3000), 5) << modbus_strerror(m.error);
    const std::string stats = sim.Command("stats");
    // The three requests to absent addresses count as ignored and not as requests, so only the
    // read from drive 5 remains in the second counter.
    EXPECT_EQ(SimCounter(stats, "ignored"), 3) << stats;
    EXPECT_EQ(SimCounter(stats, "requests"), 1) << stats;
}

TEST_F(SimDriveLine, EveryDriveKeepsItsOwnFlashFileAcrossARestart) {
    const std::vector<std::string> args{"--slave", "1-3", "--state", dir.File("flash.txt")};
    {
        // This block ends the lifetime of the first simulator and its master before the files are
        // read and a second simulator starts on them.
        SimProcess sim(args);
        LibmodbusMaster m(sim.devicePath(), 1);
        for (int slave : {2, 3}) {
            m.SetSlave(slave);
            // Drive 2 gets 20 and drive 3 gets 30, which its flash file shows as 0x001e. Different
            // values would reveal drives that share a file.
            ASSERT_TRUE(m.Write(3020, static_cast<std::uint16_t>(10 * slave))) << modbus_strerror(m.error);
            ASSERT_TRUE(m.Write(4002, 0)) << modbus_strerror(m.error); // store in flash
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("flash.txt"))) << "a line of several has no shared file";
    EXPECT_FALSE(std::filesystem::exists(Flash(1))) << "drive 1 stored nothing";
    std::ifstream stored(Flash(3));
    std::stringstream text;
    text << stored.rdbuf();
    EXPECT_NE(text.str().find("\n3000 0x0003\n"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("\n3020 0x001e\n"), std::string::npos) << text.str();

    SimProcess again(args);
    LibmodbusMaster m(again.devicePath(), 1);
    // Indexed by slave - 1. Drive 1 was sent no store command, so it comes back with 50.
    const std::uint16_t expected[] = {50, 20, 30}; // drive 1: the factory value
    for (int slave = 1; slave <= 3; ++slave) {
        m.SetSlave(slave);
        EXPECT_EQ(m.Read1(3020), expected[slave - 1]) << "drive " << slave;
    }
}

TEST_F(SimDriveLine, AFaultOrAForcedStateCanNameOneDrive) {
    SimProcess sim({"--slave", "1-3", "--fault", "silent:slave=2"});
    LibmodbusMaster m(sim.devicePath(), 1, 200);
    ASSERT_EQ(sim.Command("state=0x80:slave=3").rfind("ok", 0), 0u);
    m.SetSlave(2);
    EXPECT_TRUE(m.Read(3000, 1).empty());
    EXPECT_EQ(m.error, ETIMEDOUT) << modbus_strerror(m.error);
    for (int slave : {1, 3}) {
        m.SetSlave(slave);
        // A failed read yields 0xDEAD, which matches neither expected value, so silence cannot
        // pass for a state of 0.
        EXPECT_EQ(m.Read1(kStatusRunState), slave == 3 ? 0x80 : 0)
            << "drive " << slave << ": " << modbus_strerror(m.error);
    }
    // Also ends the fault given on the command line: drive 2, silent until now, answers at the end
    // of this test.
    ASSERT_EQ(sim.Command("clear").rfind("ok", 0), 0u);
    // The single use is spent on drive 3's reply, so the read from drive 2 after it succeeds.
    ASSERT_EQ(sim.Command("badcrc:count=1").rfind("ok", 0), 0u);
    m.SetSlave(3);
    EXPECT_TRUE(m.Read(3000, 1).empty()) << "a fault without an address acts on whichever drive answers";
    EXPECT_EQ(m.error, EMBBADCRC);
    m.SetSlave(2);
    EXPECT_EQ(m.Read1(3000), 2) << modbus_strerror(m.error);
    EXPECT_EQ(sim.Command("silent:slave=4"), "error no drive at address 4 on this line");
    EXPECT_EQ(sim.Command("state=0x80:count=1").rfind("error", 0), 0u)
        << "a forced state only names its drive";
}

TEST_F(SimDriveLine, ABroadcastReachesEveryDriveAndNoneAnswers) {
    SimProcess sim({"--slave", "1-3"});
    LibmodbusMaster m(sim.devicePath(), 1, 200);
    m.SetSlave(MODBUS_BROADCAST_ADDRESS);
    // libmodbus's master waits for a reply even to a broadcast: none comes.
    EXPECT_EQ(modbus_write_register(m.ctx(), 3020, 77), -1);
    EXPECT_EQ(errno, ETIMEDOUT);
    for (int slave = 1; slave <= 3; ++slave) {
        m.SetSlave(slave);
        EXPECT_EQ(m.Read1(3020), 77) << "drive " << slave << ": " << modbus_strerror(m.error);
    }
    const std::string stats = sim.Command("stats");
    // The broadcast counts as one request for the line, not one per drive: 1 + 3 reads = 4
    // requests, of which the 3 reads were answered.
    EXPECT_EQ(SimCounter(stats, "requests"), 4) << stats;
    EXPECT_EQ(SimCounter(stats, "answered"), 3) << stats;
}

TEST_F(SimDriveLine, PacingActsOnEveryDriveOfTheLine) {
    SimProcess sim({"--slave", "1-2", "--pace", "--baud", "2400"});
    // The master has to use the simulator's 2400 bit/s, and its timeout must leave ample room for
    // the paced reply.
    LibmodbusMaster m(sim.devicePath(), 2, 3000, 2400);
    const auto start = std::chrono::steady_clock::now();
    // The reply to 40 registers has 3 bytes of address, function and byte count, 80 of data and 2
    // of CRC. The limit below stays a little under the computed time.
    ASSERT_EQ(m.Read(3000, 40).size(), 40u) << modbus_strerror(m.error);
    // 85 reply bytes x 10 bits at 2400 bit/s: 354 ms
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(330));
}

TEST_F(SimDriveLine, ModbusTcpUnitIdsReachTheirOwnDrives) {
    SimProcess sim({"--slave", "4,9", "--mbtcp", "0"});
    const std::string bound = sim.devicePath();
    // Port 0 lets the system choose a free port, so the real one is taken from behind the last
    // colon of the address the simulator reports.
    const int port = std::stoi(bound.substr(bound.rfind(':') + 1));
    modbus_t *ctx = modbus_new_tcp("127.0.0.1", port);
    ASSERT_NE(ctx, nullptr);
    ASSERT_EQ(modbus_connect(ctx), 0) << modbus_strerror(errno);
    modbus_set_response_timeout(ctx, 0, 300000);
    for (int unit : {4, 9}) {
        modbus_set_slave(ctx, unit);
        // Starts at 0, which is neither unit id, so a failed read cannot look like a right answer.
        std::uint16_t value = 0;
        EXPECT_EQ(modbus_read_registers(ctx, 3000, 1, &value), 1) << unit << ": " << modbus_strerror(errno);
        EXPECT_EQ(value, unit);
    }
    // No drive has unit id 5. As on a serial line, the request gets no reply at all rather than an
    // exception.
    modbus_set_slave(ctx, 5);
    std::uint16_t value = 0;
    EXPECT_EQ(modbus_read_registers(ctx, 3000, 1, &value), -1);
    EXPECT_EQ(errno, ETIMEDOUT);
    modbus_close(ctx);
    modbus_free(ctx);
}

} // namespace
} // namespace vexlor::test

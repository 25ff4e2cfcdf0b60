// Faults injected by the simulator as an independent master (libmodbus) sees them, and the counters
// the simulator keeps of them.

#include "tests/sim/libmodbus_master.h"
#include "tests/support/sim_process.h"

#include <gtest/gtest.h>

#include <chrono>

namespace vexlor::test {
namespace {

// spec is given without a count, because the test appends ":count=1" to it.
struct FaultCase {
    const char *name;
    const char *spec;
    int expectedErrno; // 0: the read succeeds
};

class SimFaultSeen : public ::testing::TestWithParam<FaultCase> {};

TEST_P(SimFaultSeen, ByALibmodbusMasterForOneRequest) {
    SimProcess sim;
    LibmodbusMaster m(sim.devicePath(), 1, 300);
    const std::string spec = std::string(GetParam().spec) + ":count=1";
    ASSERT_EQ(sim.Command(spec).rfind("ok", 0), 0u);
    const auto regs = m.Read(3000, 4);
    // Has to come before the next read, which overwrites m.error.
    EXPECT_EQ(m.error, GetParam().expectedErrno) << modbus_strerror(m.error);
    EXPECT_EQ(regs.empty(), GetParam().expectedErrno != 0);
    EXPECT_EQ(m.Read1(3001), 16) << "the fault was for one request only: " << modbus_strerror(m.error);
    // The counter is named after the part before the equals sign: "short=3" gives "short". Without
    // one, find returns npos and substr keeps the whole text, as for "silent".
    const std::string kind = std::string(GetParam().spec).substr(0, std::string(GetParam().spec).find('='));
    EXPECT_EQ(SimCounter(sim.Command("stats"), kind), 1);
}

// A reply cut short ends in a timeout because the master goes on waiting for the missing bytes.
// The late reply succeeds because its 100 ms lie within the master's 300 ms.
INSTANTIATE_TEST_SUITE_P(Faults, SimFaultSeen,
                         ::testing::Values(FaultCase{"Silent", "silent", ETIMEDOUT},
                                           FaultCase{"BadCrc", "badcrc", EMBBADCRC},
                                           FaultCase{"Short", "short=3", ETIMEDOUT},
                                           FaultCase{"Exception", "exception=4", EMBXSFAIL},
                                           FaultCase{"OtherAddress", "addr=7", EMBBADSLAVE},
                                           FaultCase{"Late", "late=100", 0}),
                         [](const ::testing::TestParamInfo<FaultCase> &p) { return p.param.name; });

// The master's timeout must be longer than the delay, or the read would fail instead of arriving
// late. The lower limit of 290 ms allows 10 ms of tolerance.
TEST(SimFaults, LateReplyArrivesAfterTheDelay) {
    SimProcess sim({"--fault", "late=300"});
    LibmodbusMaster m(sim.devicePath(), 1, 2000);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(m.Read1(3001), 16) << modbus_strerror(m.error);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(290));
}

// An exception reply means that the request was refused: the register still holds 16 afterwards.
TEST(SimFaults, ExceptionFaultLeavesTheWriteUndone) {
    SimProcess sim({"--fault", "exception=6:count=1"});
    LibmodbusMaster m(sim.devicePath(), 1);
    EXPECT_FALSE(m.Write(3001, 32));
    EXPECT_EQ(m.error, EMBXSBUSY);
    EXPECT_EQ(m.Read1(3001), 16);
}

// Only the reply is withheld: the register reads 32 although the write timed out. A master
// therefore cannot conclude from a timeout that nothing was written.
TEST(SimFaults, SilentFaultStillCarriesOutTheRequest) {
    SimProcess sim({"--fault", "silent:count=1"});
    LibmodbusMaster m(sim.devicePath(), 1, 300);
    EXPECT_FALSE(m.Write(3001, 32));
    EXPECT_EQ(m.Read1(3001), 32);
}

// Without a count the fault stays in force, which the two failed reads in a row show.
TEST(SimFaults, ClearEndsAStandingFault) {
    SimProcess sim({"--fault", "badcrc"});
    LibmodbusMaster m(sim.devicePath(), 1, 300);
    EXPECT_TRUE(m.Read(3000, 1).empty());
    EXPECT_TRUE(m.Read(3000, 1).empty());
    ASSERT_EQ(sim.Command("clear").rfind("ok", 0), 0u);
    EXPECT_EQ(m.Read1(3001), 16);
}

// The fixed seed makes the random draws repeatable, so the checks that each outcome occurs at
// least once do not depend on luck.
TEST(SimFaults, ProbableFaultsAreCountedAsTheMasterSeesThem) {
    SimProcess sim({"--seed", "42", "--fault", "silent:p=0.3", "--fault", "badcrc:p=0.3"});
    LibmodbusMaster m(sim.devicePath(), 1, 400);
    int timeouts = 0, badCrcs = 0, good = 0;
    for (int i = 0; i < 30; ++i) {
        const bool ok = !m.Read(1000, 8).empty();
        good += ok;
        // The whole condition is evaluated before it is added, so each read adds 1 or 0.
        timeouts += !ok && m.error == ETIMEDOUT;
        badCrcs += !ok && m.error == EMBBADCRC;
    }
    EXPECT_GT(timeouts, 0);
    EXPECT_GT(badCrcs, 0);
    EXPECT_GT(good, 0);
    EXPECT_EQ(sim.Stop(), 0);
    const std::string counters = sim.stderrText();
    // The counters must match what the master saw exactly, so a request that was silenced must not
    // be counted as a bad CRC too.
    EXPECT_EQ(SimCounter(counters, "silent"), timeouts) << counters;
    EXPECT_EQ(SimCounter(counters, "badcrc"), badCrcs) << counters;
    EXPECT_EQ(SimCounter(counters, "requests"), 30) << counters;
    // A reply with a damaged CRC was still sent and counts as answered; only the silenced requests
    // are missing from the 30.
    EXPECT_EQ(SimCounter(counters, "answered"), 30 - timeouts) << counters;
}

TEST(SimFaults, SameSeedGivesTheSameFaults) {
    // Each call starts a new simulator, so both runs draw from the beginning of the same sequence.
    // The result has one character per read, x for an exception and a dot for a reply.
    auto pattern = [] {
        SimProcess sim({"--seed", "7", "--fault", "exception=2:p=0.5"});
        LibmodbusMaster m(sim.devicePath(), 1);
        std::string seen;
        for (int i = 0; i < 16; ++i)
            seen += m.Read(3000, 1).empty() ? 'x' : '.';
        return seen;
    };
    EXPECT_EQ(pattern(), pattern());
}

class SimBadFaultSpec : public ::testing::TestWithParam<const char *> {};

TEST_P(SimBadFaultSpec, IsRefusedWithAnErrorLine) {
    SimProcess sim;
    EXPECT_EQ(sim.Command(GetParam()).rfind("error", 0), 0u) << GetParam();
}

// Covers unknown kinds, missing, superfluous and malformed values, and numbers just out of range:
// 256 does not fit the address byte, 0x10000 does not fit a 16-bit register, and a probability
// cannot exceed 1.
INSTANTIATE_TEST_SUITE_P(Specs, SimBadFaultSpec,
                         ::testing::Values("loud", "short", "short=0", "short=x", "badcrc=3", "exception=12",
                                           "late=-1", "addr=256", "silent:count=0", "silent:p=1.5",
                                           "silent:often", "state=0x10000"));

} // namespace
} // namespace vexlor::test

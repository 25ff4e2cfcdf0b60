// The simulator's line: publishing it as COMn or at a path, pacing, the request log, and its life
// cycle (end of standard input is no end; SIGTERM is).

#include "tests/sim/libmodbus_master.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <sstream>

namespace vexlor::test {
namespace {

// Starts the simulator with different options and checks what can be seen from outside: the link
// to its device, the time its replies take, its log, its counters and its exit status. The helpers
// below look at links and files directly, without asking the simulator. Where a test needs the
// state after the simulator's end, it keeps SimProcess in an inner block, because leaving that
// block ends the process.
std::string LinkTarget(const std::string &path) {
    char buf[256] = {};
    // readlink adds no terminator, so the string is built from the length it returns. A path that
    // is missing or is no link gives -1 and so an empty string.
    const ssize_t n = ::readlink(path.c_str(), buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

// lstat looks at the link itself. With stat, a link left behind after its device had gone would
// count as removed.
bool Exists(const std::string &path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::string ReadFile(const std::string &path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SimLine, ComLinkInThePortFolderLivesAsLongAsTheSimulator) {
    ScratchDir dir;
    const std::string folder = dir.File("cfg/ports");
    ::setenv("VEXLOR_PORTS_DIR", folder.c_str(), 1);
    // The variable is set just for the start, since a running child keeps the environment it was
    // given; clearing it keeps later tests out of this folder.
    SimProcess sim({"--com", "7"});
    ::unsetenv("VEXLOR_PORTS_DIR");
    const std::string link = folder + "/COM7";
    EXPECT_EQ(LinkTarget(link), sim.devicePath());
    {
        // The master opens the link, not the device path, so an answer proves that the link leads
        // to a working line.
        LibmodbusMaster m(link, 1);
        EXPECT_EQ(m.Read1(3001), 16);
    }
    EXPECT_EQ(sim.Stop(), 0);
    EXPECT_FALSE(Exists(link));
}

TEST(SimLine, LinkAtAPathReplacesAStaleLinkButNotAFile) {
    ScratchDir dir;
    const std::string link = dir.File("drive");
    ASSERT_EQ(::symlink("/dev/pts/nonexistent", link.c_str()), 0);
    {
        SimProcess sim({"--link", link});
        EXPECT_EQ(LinkTarget(link), sim.devicePath());
    }
    EXPECT_FALSE(Exists(link));
    // With a regular file in the link's place the start has to fail, and the file must keep its
    // content.
    std::ofstream(link) << "not a link";
    EXPECT_THROW(SimProcess({"--link", link}), std::runtime_error);
    EXPECT_EQ(ReadFile(link), "not a link");
}

TEST(SimLine, PacedRepliesTakeTheLinesByteTime) {
    SimProcess sim({"--pace", "--baud", "2400"});
    LibmodbusMaster m(sim.devicePath(), 1, 3000, 2400);
    // The clock starts before the request is sent, so the request's own time can only lengthen the
    // span. There is no upper bound that a slow machine could miss.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(m.Read(3000, 40).size(), 40u) << modbus_strerror(m.error);
    // 85 reply bytes x 10 bits at 2400 bit/s: 354 ms
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(330));
}

TEST(SimLine, RequestLogHasEveryFrameInHex) {
    ScratchDir dir;
    const std::string logPath = dir.File("frames.log");
    {
        SimProcess sim({"--log", logPath});
        LibmodbusMaster m(sim.devicePath(), 1, 300);
        m.Read1(3001);
        // One reply is damaged: the second read is logged with its last CRC byte inverted, 88
        // becoming 77.
        sim.Command("badcrc:count=1");
        m.Read1(3001);
    }
    const std::string log = ReadFile(logPath);
    EXPECT_NE(log.find(" rx  01 03 0b b9 00 01 57 cb\n"), std::string::npos) << log;
    EXPECT_NE(log.find(" tx  01 03 02 00 10 b9 88\n"), std::string::npos) << log;
    EXPECT_NE(log.find("(fault: badcrc)"), std::string::npos) << log;
    EXPECT_NE(log.find(" tx  01 03 02 00 10 b9 77\n"), std::string::npos) << log;
    EXPECT_NE(log.find(" cmd badcrc:count=1"), std::string::npos) << log;
}

TEST(SimLine, NoiseOnTheLineIsDroppedAndTheNextRequestAnswered) {
    SimProcess sim;
    {
        const int fd = ::open(sim.devicePath().c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(fd, 0);
        std::mt19937 random(3);
        std::vector<std::uint8_t> noise(3000);
        for (auto &b : noise)
            b = static_cast<std::uint8_t>(random());
        // Bytes 0, 1 and 6 form the head of a function 16 request with byte count 255. That
        // announces 7 + 255 + 2 = 264 bytes, more than the 256 of an RTU frame.
        noise[0] = 0x01; // starts like a frame for this slave
        noise[1] = 0x10;
        noise[6] = 0xFF;
        ASSERT_EQ(::write(fd, noise.data(), noise.size()), static_cast<ssize_t>(noise.size()));
        ::close(fd);
    }
    LibmodbusMaster m(sim.devicePath(), 1, 300);
    std::uint16_t value = 0;
    for (int attempt = 0; attempt < 3 && value != 16; ++attempt) // a master retries a lost request
        value = m.Read1(3001);
    EXPECT_EQ(value, 16);
    EXPECT_GT(SimCounter(sim.Command("stats"), "rejected"), 0);
    EXPECT_EQ(sim.Stop(), 0) << sim.stderrText();
}

TEST(SimLine, EndOfStandardInputIsNoEndButSigtermIs) {
    SimProcess sim;
    LibmodbusMaster m(sim.devicePath(), 1);
    // Input is closed before the first request, so the answer shows that serving goes on without
    // it.
    sim.CloseInput();
    EXPECT_EQ(m.Read1(3001), 16) << modbus_strerror(m.error);
    const int status = sim.Stop();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_NE(sim.stderrText().find("vexlor-sim: requests=1 answered=1"), std::string::npos)
        << sim.stderrText();
}

TEST(SimLine, FailedStartIsReportedWithTheSimulatorsMessage) {
    try {
        SimProcess sim({"--link", "/nonexistent-folder/drive"});
        // Reached when the constructor did not throw, which means that the simulator came up
        // without its link.
        FAIL() << "started";
    } catch (const std::runtime_error &e) {
        EXPECT_NE(std::string(e.what()).find("cannot publish"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace vexlor::test

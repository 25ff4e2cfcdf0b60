// vexlorctl over network lines and over several lines at once, run as a separate process against
// libmodbus's TCP server, socat bridging TCP to the simulator's pseudo-terminal, and simulators on
// TCP; all on 127.0.0.1.
#include "tests/network/tcp_peers.h"
#include "tests/support/cli_process.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_process.h"
#include "tests/support/stopwatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <regex>

namespace vexlor {
namespace {

using test::CliRun;
using test::MillisSince;
using Clock = std::chrono::steady_clock;

// The factory configuration the simulator starts with, for libmodbus's server.
std::vector<std::uint16_t> FactoryConfig() {
    // Index i stands for register 3000 + i, so config[3] is answered at 3003; the registers not
    // set below stay zero.
    std::vector<std::uint16_t> config(40, 0);
    config[0] = 1;     // address
    config[1] = 16;    // subdivision
    config[3] = 9600;  // baud
    config[11] = 3200; // 3010-3011 homing max steps (high word 0, low word at 3011)
    return config;
}

bool Contains(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

class VexlorctlNetwork : public ::testing::Test {
  protected:
    // Has to stay above cli: members are built in order of declaration, and cli takes dir in its
    // initializer.
    test::ScratchDir dir;
    test::CliProcess cli{dir};
};

TEST_F(VexlorctlNetwork, ReadsTheFormOverModbusTcpFromLibmodbusServer) {
    test::LibmodbusTcpServer server(FactoryConfig());
    const CliRun run = cli.Run({"--port", server.Text(), "--slave", "1", "read"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The pattern allows for varying column widths, while the closing newline pins the whole
    // value: 16 would not pass for 1.
    EXPECT_TRUE(std::regex_search(run.out, std::regex(R"(device address\s+3000\s+1\n)"))) << run.out;
    EXPECT_TRUE(std::regex_search(run.out, std::regex(R"(step subdivision\s+3001\s+16\n)"))) << run.out;
    EXPECT_TRUE(std::regex_search(run.out, std::regex(R"(baud rate\s+3003\s+9600\n)"))) << run.out;
}

TEST_F(VexlorctlNetwork, ReadsTheFormOverRtuOverTcpThroughSocat) {
    test::SimProcess sim;
    // Built after sim because it needs the pseudo-terminal's path, and destroyed before it, so the
    // bridge ends while its device still exists.
    test::SocatBridge socat(sim.devicePath());
    const CliRun run = cli.Run({"--port", socat.Text(), "--slave", "1", "read"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(std::regex_search(run.out, std::regex(R"(step subdivision\s+3001\s+16\n)"))) << run.out;
    EXPECT_TRUE(Contains(run.out, "start-up run speed [rpm]")) << run.out;
}

TEST_F(VexlorctlNetwork, RefusedConnectionIsAClearLineAndExitOne) {
    const std::string text = "mbtcp://127.0.0.1:" + std::to_string(test::UnusedTcpPort());
    const CliRun run = cli.Run({"--port", text, "read"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(Contains(run.err, "Port open failed! (" + text + ")")) << run.err;
    EXPECT_TRUE(Contains(run.err, "no connection")) << run.err;
}

TEST_F(VexlorctlNetwork, ConnectTimeOutIsAnOption) {
    test::HangingListener hanging;
    const std::string text = "tcp://127.0.0.1:" + std::to_string(hanging.port());
    // The clock starts before the process does, so the 1500 ms limit covers its start as well as
    // the 300 ms wait for the connection.
    const auto start = Clock::now();
    const CliRun run = cli.Run({"--port", text, "--connect-timeout", "300", "read"});
    EXPECT_LT(MillisSince(start), 1500);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(Contains(run.err, "timed out after 300 ms")) << run.err;
    // Zero is rejected as bad usage with exit 2, unlike the exit 1 of a connection that was tried
    // and failed.
    EXPECT_EQ(cli.Run({"--port", text, "--connect-timeout", "0", "read"}).exitCode, 2);
}

TEST_F(VexlorctlNetwork, MalformedNetworkTextIsBadUsage) {
    // In turn: no port, an empty host, and a port above the highest one, 65535. Exit 2 tells a
    // text that cannot be used from a connection that fails.
    for (const char *text : {"tcp://127.0.0.1", "mbtcp://:502", "tcp://127.0.0.1:70000"}) {
        const CliRun run = cli.Run({"--port", text, "read"});
        EXPECT_EQ(run.exitCode, 2) << text;
    }
}

// --- several lines at once ---

class VexlorctlLines : public VexlorctlNetwork {
  protected:
    // Port 0 lets the system pick a free port, so the address is known only once the simulator
    // runs; for these two, devicePath() serves as the host and port behind the scheme. Tests rely
    // on the order: lines[2] is the pseudo-terminal.
    void SetUp() override {
        tcpSim = std::make_unique<test::SimProcess>(std::vector<std::string>{"--tcp", "127.0.0.1:0"});
        mbtcpSim = std::make_unique<test::SimProcess>(std::vector<std::string>{"--mbtcp", "127.0.0.1:0"});
        ptySim = std::make_unique<test::SimProcess>();
        lines = {"tcp://" + tcpSim->devicePath(), "mbtcp://" + mbtcpSim->devicePath(), ptySim->devicePath()};
    }
    std::string List() const { return lines[0] + "," + lines[1] + "," + lines[2]; }

    std::unique_ptr<test::SimProcess> tcpSim, mbtcpSim, ptySim;
    std::vector<std::string> lines;
};

TEST_F(VexlorctlLines, EachLineReadsItsDrivesAndTheTableNamesTheLine) {
    const CliRun run = cli.Run({"--port", List(), "--slave", "1", "read"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const std::string &line : lines) {
        // The drive's part is whole: its header, then its form up to the last field, with no other
        // part in between.
        const std::string header = "--- " + line + " slave 1 ---\n";
        const auto at = run.out.find(header);
        ASSERT_NE(at, std::string::npos) << run.out;
        // A part ends at the newline before the next header. With at 0, a header of 40 characters
        // and next at 500, the part is the 460 characters from 40 on. Without a later header, npos
        // as the count takes the rest, the summary table included.
        const auto next = run.out.find("\n--- ", at + header.size());
        const std::string part =
            run.out.substr(at + header.size(), next == std::string::npos ? next : next - at - header.size());
        EXPECT_EQ(part.rfind("device address", 0), 0u) << part;
        EXPECT_TRUE(Contains(part, "start-up run speed [rpm]")) << part;
        const std::regex row("\n" +
                             std::regex_replace(line, std::regex(R"([.^$|()\[\]{}*+?\\/])"), R"(\$&)") +
                             R"(\s+1\s+ok)");
        EXPECT_TRUE(std::regex_search(run.out, row)) << run.out;
    }
    EXPECT_TRUE(Contains(run.out, "\nLINE ")) << run.out;
    EXPECT_TRUE(Contains(run.out, "0 of 3 drives failed")) << run.out;
}

TEST_F(VexlorctlLines, OneSilentLineDoesNotHoldTheOthers) {
    // The order and time checked below mean something only if the simulator took the command,
    // hence the fatal check.
    ASSERT_EQ(ptySim->Command("silent").substr(0, 2), "ok");
    const auto start = Clock::now();
    const CliRun run = cli.Run({"--port", List(), "--slave", "1", "stop"});
    const double took = MillisSince(start);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    // The silent drive takes its whole write time-out (30 ms x 8 + 1000 ms); the others are done long
    // before and their parts come out first.
    EXPECT_LT(took, 1240 + 1000);
    const auto silentAt = run.out.find("--- " + lines[2] + " slave 1 ---");
    ASSERT_NE(silentAt, std::string::npos) << run.out;
    // The two answering lines are compared with the silent one only; their order between
    // themselves is left open.
    for (int i = 0; i < 2; ++i) {
        const auto at = run.out.find("--- " + lines[static_cast<std::size_t>(i)] + " slave 1 ---");
        ASSERT_NE(at, std::string::npos) << run.out;
        EXPECT_LT(at, silentAt) << run.out;
    }
    EXPECT_TRUE(Contains(run.out, "1 of 3 drives failed")) << run.out;
}

TEST_F(VexlorctlLines, LinesRunInParallel) {
    for (auto *sim : {tcpSim.get(), mbtcpSim.get(), ptySim.get()})
        ASSERT_EQ(sim->Command("silent").substr(0, 2), "ok");
    const auto start = Clock::now();
    const CliRun run = cli.Run({"--port", List(), "--slave", "1", "stop"});
    const double took = MillisSince(start);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(Contains(run.out, "3 of 3 drives failed")) << run.out;
    // Three time-outs in a row take 3 x 1240 = 3720 ms. The limit is 2480 ms, which leaves one
    // time-out's length for starting the process.
    EXPECT_LT(took, 2 * 1240); // one after the other would take three write time-outs
}

TEST_F(VexlorctlLines, ALineThatDoesNotOpenFailsItsDrivesOnly) {
    const std::string refused = "tcp://127.0.0.1:" + std::to_string(test::UnusedTcpPort());
    // One working line stands beside the refused one: the failure shows on standard error and in
    // the table, and the exit status is 1 although the other drive succeeded.
    const CliRun run = cli.Run({"--port", lines[0] + "," + refused, "--slave", "1", "stop"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(Contains(run.err, "Port open failed! (" + refused + ")")) << run.err;
    EXPECT_TRUE(std::regex_search(run.out, std::regex(refused + R"(\s+1\s+failed\s+Port open failed)")))
        << run.out;
    EXPECT_TRUE(Contains(run.out, "1 of 2 drives failed")) << run.out;
}

TEST_F(VexlorctlLines, CommandsOfOneDriveRefuseAListOfLines) {
    for (const std::vector<std::string> &command :
         {std::vector<std::string>{"read", "--json"}, std::vector<std::string>{"status", "--watch", "100"},
          std::vector<std::string>{"scan"}}) {
        std::vector<std::string> args{"--port", List()};
        args.insert(args.end(), command.begin(), command.end());
        const CliRun run = cli.Run(args);
        EXPECT_EQ(run.exitCode, 2) << command[0] << run.err;
        EXPECT_TRUE(Contains(run.err, "one line")) << run.err;
    }
}

TEST_F(VexlorctlLines, ABadListIsBadUsage) {
    // A repeated line, an empty entry after the trailing comma, and COM0. The first entry is a
    // working line in each list, so the second is what gets refused.
    for (const std::string &list : {lines[0] + "," + lines[0], lines[0] + ",", lines[0] + ",COM0"}) {
        const CliRun run = cli.Run({"--port", list, "read"});
        EXPECT_EQ(run.exitCode, 2) << list << run.err;
    }
}

} // namespace
} // namespace vexlor

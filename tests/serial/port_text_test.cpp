// The rule for a typed port text: COMn, a device path, tcp://HOST:PORT, mbtcp://HOST[:PORT].
#include "serial/port_table.h"
#include "serial/port_text.h"
#include "tests/serial/serial_fixtures.h"
#include "tests/support/pty_pair.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

namespace vexlor {
namespace {

using test::Bytes;
using test::PtyPair;

// The first three characters are skipped whatever they are, then a number is read: leading blanks
// are passed over and text after the digits is ignored, so "COM 7x" gives 7. Where no digits
// follow, the result is 0. Characters are counted and not bytes: the three Chinese ones take nine
// bytes in UTF-8.
TEST(PortText, ComNumberIsTheTextAfterThreeCharacters) {
    EXPECT_EQ(PortNumberFromText("COM12"), 12);
    EXPECT_EQ(PortNumberFromText("COM35"), 35);
    EXPECT_EQ(PortNumberFromText("USB"), 0);
    EXPECT_EQ(PortNumberFromText("CO"), 0);
    EXPECT_EQ(PortNumberFromText(""), 0);
    EXPECT_EQ(PortNumberFromText("COM 7x"), 7);
    EXPECT_EQ(PortNumberFromText("串口号4"), 4); // three characters, whatever their bytes
    const auto com = ParsePortText("COM3");
    ASSERT_TRUE(com);
    EXPECT_EQ(com->kind, PortTextKind::ComNumber);
    EXPECT_EQ(com->comNumber, 3);
}

TEST(PortText, DevicePathIsTakenAsItIs) {
    const auto path = ParsePortText("/dev/ttyUSB0");
    ASSERT_TRUE(path);
    EXPECT_EQ(path->kind, PortTextKind::DevicePath);
    EXPECT_EQ(path->devicePath, "/dev/ttyUSB0");
    // Only the leading slash makes a text a device path. Without it the text still parses, as a
    // COM number, and a wrong one is noticed no earlier than at the open.
    EXPECT_EQ(ParsePortText("dev/ttyUSB0")->kind, PortTextKind::ComNumber);
}

// The host is kept without the brackets of an IPv6 address; the canonical text puts them back,
// writes the scheme in lower case and names the port even where it was left out.
struct NetworkCase {
    const char *text;
    PortTextKind kind;
    const char *host;
    int port;
    const char *canonical;
};

class NetworkText : public ::testing::TestWithParam<NetworkCase> {};

TEST_P(NetworkText, ReadsHostAndPort) {
    const NetworkCase &c = GetParam();
    std::string error;
    const auto target = ParsePortText(c.text, &error);
    ASSERT_TRUE(target) << error;
    EXPECT_EQ(target->kind, c.kind);
    EXPECT_EQ(target->host, c.host);
    EXPECT_EQ(target->tcpPort, c.port);
    EXPECT_EQ(NetworkPortText(*target), c.canonical);
    EXPECT_EQ(ParsePortText(NetworkPortText(*target))->host, c.host); // the canonical text reads back
}

// The scheme is read in either case. mbtcp without a port gets 502, the standard Modbus TCP port,
// while tcp has no default and must name one. Ports 1 and 65535 are the two ends of the range, and
// an IPv6 zone such as %eth0 stays part of the host.
INSTANTIATE_TEST_SUITE_P(Texts, NetworkText,
                         ::testing::Values(NetworkCase{"tcp://127.0.0.1:4001", PortTextKind::RtuOverTcp,
                                                       "127.0.0.1", 4001, "tcp://127.0.0.1:4001"},
                                           NetworkCase{"TCP://gateway-3.local:1", PortTextKind::RtuOverTcp,
                                                       "gateway-3.local", 1, "tcp://gateway-3.local:1"},
                                           NetworkCase{"tcp://[::1]:65535", PortTextKind::RtuOverTcp, "::1",
                                                       65535, "tcp://[::1]:65535"},
                                           NetworkCase{"mbtcp://10.0.0.5", PortTextKind::ModbusTcp,
                                                       "10.0.0.5", 502, "mbtcp://10.0.0.5:502"},
                                           NetworkCase{"mbtcp://10.0.0.5:1502", PortTextKind::ModbusTcp,
                                                       "10.0.0.5", 1502, "mbtcp://10.0.0.5:1502"},
                                           NetworkCase{"MbTcp://[fe80::1%eth0]", PortTextKind::ModbusTcp,
                                                       "fe80::1%eth0", 502, "mbtcp://[fe80::1%eth0]:502"}));

class MalformedNetworkText : public ::testing::TestWithParam<const char *> {};

// The parser gives a reason, but the open returns the same -1 as for a device that cannot be
// opened, so a caller that wants to show the reason has to parse the text itself.
TEST_P(MalformedNetworkText, OpensNothingAndSaysWhy) {
    std::string error;
    EXPECT_FALSE(ParsePortText(GetParam(), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(OpenPortByText(GetParam(), 9600, nullptr), -1);
}

// Network ports are read more strictly than COM numbers: "+1", "12ab" and a trailing slash are
// refused, as are 0 and 65536. A host may not be empty or hold a blank, a user part or non-ASCII
// letters. Brackets must be closed and hold a valid address, with a non-empty zone after a percent
// sign.
INSTANTIATE_TEST_SUITE_P(Texts, MalformedNetworkText,
                         ::testing::Values("tcp://", "tcp://host", "tcp://:4001",
                                           "tcp://host:", "tcp://host:0", "tcp://host:65536", "tcp://host:+1",
                                           "tcp://host:12ab", "tcp://host:4001/", "tcp://user@host:1",
                                           "tcp://ho st:1", "tcp://[::1:1", "tcp://[::1]1", "tcp://[]:1",
                                           "tcp://[zz::1]:1", "tcp://[::1%]:1", "tcp://host:1:2", "mbtcp://",
                                           "mbtcp://:502", "mbtcp://host:", "mbtcp://host:99999",
                                           "mbtcp://h\xc3\xa9:1"));

using OpenByText = test::ScratchPortFoldersTest;

// The speed differs from the 9600 of a free slot, so the check proves that it was passed on. The
// owner is compared by address, not by value.
TEST_F(OpenByText, ComTextOpensThePortOfTheDirectory) {
    PtyPair pty;
    std::filesystem::create_symlink(pty.slavePath(), ports.File("COM4"));
    const int owner = 0;
    const int slot = OpenPortByText("COM4", 19200, &owner);
    ASSERT_EQ(slot, 0);
    EXPECT_EQ(SerialPortTable()[slot].nPort, 4);
    EXPECT_EQ(SerialPortTable()[slot].nBaudRate, 19200);
    EXPECT_EQ(SerialPortTable()[slot].pOwner, &owner);
    const Bytes request{0x01, 0x03};
    EXPECT_EQ(WritePort(slot, request.data(), 2), 2);
    EXPECT_EQ(pty.Receive(), request);
}

TEST_F(OpenByText, DevicePathOpensTheDevice) {
    PtyPair pty;
    const int slot = OpenPortByText(pty.slavePath(), 9600, nullptr);
    ASSERT_EQ(slot, 0);
    // A port opened by path has no COM number and keeps 0, as a free slot does; bOpen tells the
    // two apart.
    EXPECT_EQ(SerialPortTable()[slot].nPort, 0);
    EXPECT_EQ(SerialPortTable()[slot].lineName, pty.slavePath());
}

TEST_F(OpenByText, TextsThatNameNothingFail) {
    // The first four come to number 0, which is no port. COM9 is well formed, but nothing in the
    // scratch folders answers to it.
    for (const char *text : {"USB", "COM", "", "COM0", "COM9"})
        EXPECT_EQ(OpenPortByText(text, 9600, nullptr), -1) << text;
    for (int i = 0; i < kPortSlotCount; ++i)
        EXPECT_EQ(SerialPortTable()[i].bOpen, 0);
}

TEST_F(OpenByText, FullTableGivesMinusTwo) {
    std::vector<std::unique_ptr<PtyPair>> lines;
    // One line more than there are slots, so that the last open meets a full table.
    for (int i = 0; i <= kPortSlotCount; ++i)
        lines.push_back(std::make_unique<PtyPair>());
    for (int i = 0; i < kPortSlotCount; ++i)
        ASSERT_EQ(OpenPortByText(lines[i]->slavePath(), 9600, nullptr), i);
    EXPECT_EQ(OpenPortByText(lines[kPortSlotCount]->slavePath(), 9600, nullptr), -2);
}

TEST_F(OpenByText, OpensFromSeveralThreadsTakeDistinctSlots) {
    // Lines run in parallel open their ports from their own threads.
    std::vector<std::unique_ptr<PtyPair>> lines;
    for (int i = 0; i <= kPortSlotCount; ++i)
        lines.push_back(std::make_unique<PtyPair>());
    // -9 is no result of an open, so an entry that was not filled in would show. The vector has
    // its full size before the threads start, and each thread writes its own element, so the
    // results need no lock.
    std::vector<int> slots(lines.size(), -9);
    std::vector<std::thread> threads;
    // i is captured by value because the loop changes it while the threads run.
    for (std::size_t i = 0; i < lines.size(); ++i)
        threads.emplace_back([&, i] { slots[i] = OpenPortByText(lines[i]->slavePath(), 9600, nullptr); });
    for (std::thread &t : threads)
        t.join();
    // Which thread finds the table full depends on scheduling, so the results are compared in
    // sorted order: one -2, then 0 to 9 once each. Two threads given the same slot would show as a
    // repeated number.
    std::vector<int> sorted = slots;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> expected{-2};
    for (int i = 0; i < kPortSlotCount; ++i)
        expected.push_back(i);
    EXPECT_EQ(sorted, expected);
    // Distinct numbers are not enough: each slot must also hold the line of the thread that got
    // it, which would fail if two opens mixed their entries.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (slots[i] >= 0) {
            EXPECT_EQ(SerialPortTable()[slots[i]].lineName, lines[i]->slavePath());
        }
    }
}

} // namespace
} // namespace vexlor

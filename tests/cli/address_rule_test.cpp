// The --slave rule, for a reading and a writing command: what vexlorctl exits with and which bytes
// reached the line. A refused address sends nothing at all.
#include "tests/support/cli_process.h"
#include "tests/support/drive_peer.h"
#include "tests/support/frames.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace vexlor {
namespace {

using test::Bytes;

// The choice drives two places that must agree: Run types the command line from it and Requests
// builds the expected frames. Both treat whatever is not kRead as a write, so a third command
// would need a branch in each.
enum class Command { kRead, kWrite };

// raw read 3001 1 to one address, as it goes on the line.
Bytes ReadRequest(std::uint8_t address) {
    // Register 3001 is 0x0BB9, high byte first, followed by a count of 1. The text typed in Run
    // must name the same register and count.
    return test::WithCrc({address, 0x03, 0x0B, 0xB9, 0x00, 0x01});
}
// raw write 3020 60 to one address.
Bytes WriteRequest(std::uint8_t address) {
    // Register 3020 is 0x0BCC, and the value 60 stands where the read has its count. With address
    // 0 this is also the frame expected for a broadcast.
    return test::WithCrc({address, 0x06, 0x0B, 0xCC, 0x00, 60});
}

// One row serves both tests. Reading and writing have separate expectations because they differ
// for a broadcast: "0" with --broadcast exits with 2 and sends nothing for a read, but exits with
// 0 and sends one frame for a write.
struct AddressCase {
    const char *slave;
    std::vector<std::string> options; // --broadcast, --any-address
    int readExit;                     // exit code of raw read
    // The order counts, as the frames are compared as one run of bytes. An empty list means that
    // not a single byte may arrive.
    std::vector<int> readSent;        // the addresses whose read request reached the line
    int writeExit;                    // exit code of raw write
    std::vector<int> writeSent;
};

// GoogleTest uses this to name the case in a failure; without it the row would be dumped as raw
// bytes. It is found through the type's namespace, so keep it next to AddressCase.
std::ostream &operator<<(std::ostream &out, const AddressCase &c) {
    out << "--slave '" << c.slave << "'";
    for (const auto &o : c.options)
        out << ' ' << o;
    return out;
}

class AddressRuleTest : public ::testing::TestWithParam<AddressCase> {
  protected:
    // Drives exist at 248 and 249 too, so a request that wrongly went out to them would find a
    // drive there. Drive 5 does the same for 261, which cut to one byte is 261 - 256 = 5.
    AddressRuleTest() {
        for (const int a : {1, 2, 3, 5, 247, 248, 249})
            peer.AddDrive(static_cast<std::uint8_t>(a));
    }

    test::CliRun Run(Command command) {
        std::vector<std::string> args{"--port", peer.devicePath(), "--slave", GetParam().slave};
        args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
        if (command == Command::kRead)
            args.insert(args.end(), {"raw", "read", "3001", "1"});
        else
            args.insert(args.end(), {"raw", "write", "3020", "60"});
        return cli.Run(args);
    }

    // Joins the frames in list order. An empty list gives empty bytes, which is how a refused row
    // demands silence.
    static Bytes Requests(Command command, const std::vector<int> &addresses) {
        Bytes out;
        for (const int a : addresses) {
            const Bytes r = command == Command::kRead ? ReadRequest(static_cast<std::uint8_t>(a))
                                                      : WriteRequest(static_cast<std::uint8_t>(a));
            out.insert(out.end(), r.begin(), r.end());
        }
        return out;
    }

    test::DrivePeer peer;
    test::ScratchDir dir;
    // Members are built in the order declared, so dir has to stay above cli, which is built from
    // it.
    test::CliProcess cli{dir};
};

TEST_P(AddressRuleTest, ReadingCommand) {
    const AddressCase &c = GetParam();
    const test::CliRun run = Run(Command::kRead);
    EXPECT_EQ(run.exitCode, c.readExit) << run.out << run.err;
    // Comparing all the bytes also catches a frame sent twice, an extra one or a wrong order, not
    // just a missing one.
    EXPECT_EQ(peer.Seen(), Requests(Command::kRead, c.readSent));
    // Exit code 2 alone does not say what was refused; the message ties it to the address.
    if (c.readExit == 2) {
        EXPECT_NE(run.err.find("error: --slave"), std::string::npos) << run.err;
    }
}

TEST_P(AddressRuleTest, WritingCommand) {
    const AddressCase &c = GetParam();
    const test::CliRun run = Run(Command::kWrite);
    EXPECT_EQ(run.exitCode, c.writeExit) << run.out << run.err;
    EXPECT_EQ(peer.Seen(), Requests(Command::kWrite, c.writeSent));
    if (c.writeExit == 2) {
        EXPECT_NE(run.err.find("error: --slave"), std::string::npos) << run.err;
    }
    // Nobody answers a broadcast, so exit code 0 cannot show that the drives took the value. Their
    // registers are looked up in the peer instead.
    if (c.writeSent == std::vector<int>{0}) {
        EXPECT_NE(run.out.find("sent to every drive, no reply expected\n"), std::string::npos) << run.out;
        for (const int a : {1, 2, 3, 5, 247})
            EXPECT_EQ(peer.Register(static_cast<std::uint8_t>(a), 3020), 60) << "drive " << a;
    }
}

const std::vector<std::string> kNone;
const std::vector<std::string> kBroadcast{"--broadcast"};
const std::vector<std::string> kAny{"--any-address"};

// The rows come in pairs around each limit: 248 passes with --any-address while 256 is still
// refused, and "0,1" is refused even with --broadcast, since 0 may only stand alone. A range such
// as "247-249" becomes one request per address, in rising order.
INSTANTIATE_TEST_SUITE_P(
    Addresses, AddressRuleTest,
    ::testing::Values(
        // Single values: before, 256 and words went out as the broadcast and 261 reached drive 5.
        AddressCase{"256", kNone, 2, {}, 2, {}}, AddressCase{"abc", kNone, 2, {}, 2, {}},
        AddressCase{"", kNone, 2, {}, 2, {}}, AddressCase{"0x05", kNone, 2, {}, 2, {}},
        AddressCase{"-1", kNone, 2, {}, 2, {}}, AddressCase{"261", kNone, 2, {}, 2, {}},
        AddressCase{"5abc", kNone, 2, {}, 2, {}}, AddressCase{"0", kNone, 2, {}, 2, {}},
        AddressCase{"0", kBroadcast, 2, {}, 0, {0}}, AddressCase{"248", kNone, 2, {}, 2, {}},
        AddressCase{"248", kAny, 0, {248}, 0, {248}}, AddressCase{"256", kAny, 2, {}, 2, {}},
        AddressCase{"1", kNone, 0, {1}, 0, {1}}, AddressCase{"247", kNone, 0, {247}, 0, {247}},
        AddressCase{" 5 ", kNone, 0, {5}, 0, {5}},
        // Lists: one bad address refuses the whole list.
        AddressCase{"1,256", kNone, 2, {}, 2, {}}, AddressCase{"1,abc", kNone, 2, {}, 2, {}},
        AddressCase{"0x05,1", kNone, 2, {}, 2, {}}, AddressCase{"1,261", kNone, 2, {}, 2, {}},
        AddressCase{"0,1", kNone, 2, {}, 2, {}}, AddressCase{"0,1", kBroadcast, 2, {}, 2, {}},
        AddressCase{"1,248", kNone, 2, {}, 2, {}}, AddressCase{"247-248", kNone, 2, {}, 2, {}},
        AddressCase{"247-249", kAny, 0, {247, 248, 249}, 0, {247, 248, 249}},
        AddressCase{"1,247", kNone, 0, {1, 247}, 0, {1, 247}},
        AddressCase{"1-3", kNone, 0, {1, 2, 3}, 0, {1, 2, 3}}));

} // namespace
} // namespace vexlor

namespace vexlor {
namespace {

// The broadcast reaches every drive with one write and no answer; a command that needs answers, or
// that would give every drive the same parameters and address, refuses it and sends nothing.
TEST(BroadcastTest, OnlyASingleWriteGoesToEveryDrive) {
    test::DrivePeer peer;
    for (std::uint8_t a = 1; a <= 3; ++a)
        peer.AddDrive(a);
    test::ScratchDir dir;
    test::CliProcess cli{dir};
    const auto run = [&](std::vector<std::string> command) {
        std::vector<std::string> args{"--port", peer.devicePath(), "--slave", "0", "--broadcast"};
        args.insert(args.end(), command.begin(), command.end());
        return cli.Run(args);
    };
    // A real parameter file from drive 1 gives save and compare valid input, so their refusal
    // cannot come from a missing or broken file.
    const test::CliRun read = cli.Run({"--port", peer.devicePath(), "--slave", "1", "read", "--json"});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // next process opens it.
    std::ofstream(dir.File("file.json")) << read.out;
    // The read above has already put requests on the line. This copy marks where they end, for
    // both checks below.
    const test::Bytes seen = peer.Seen();
    for (const std::vector<std::string> &refused : {std::vector<std::string>{"save", dir.File("file.json")},
                                                    {"defaults"},
                                                    {"compare", dir.File("file.json")},
                                                    {"status"},
                                                    {"read"}}) {
        const test::CliRun r = run(refused);
        EXPECT_EQ(r.exitCode, 2) << refused[0] << ": " << r.err;
        EXPECT_NE(r.err.find("error: --slave 0: this command needs an answer"), std::string::npos)
            << refused[0] << ": " << r.err;
    }
    EXPECT_EQ(peer.Seen(), seen) << "nothing sent";

    const test::CliRun stop = run({"stop"});
    EXPECT_EQ(stop.exitCode, 0) << stop.out << stop.err;
    EXPECT_EQ(stop.out, "sent to every drive, no reply expected\n");
    const test::Bytes after = peer.Seen();
    // Only the bytes after the marked length belong to stop: address 0, then the value 1 for
    // register 2001, which is 0x07D1. A second frame would make the comparison fail.
    EXPECT_EQ(test::Bytes(after.begin() + static_cast<std::ptrdiff_t>(seen.size()), after.end()),
              test::WithCrc({0x00, 0x06, 0x07, 0xD1, 0x00, 0x01}));
    for (std::uint8_t a = 1; a <= 3; ++a)
        EXPECT_EQ(peer.Register(a, 2001), 1) << "drive " << int(a);
}

} // namespace
} // namespace vexlor

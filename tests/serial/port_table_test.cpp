// The port table over the POSIX backend on real pseudo-terminals: slot indices, a full table, devices
// that cannot be opened, exclusive use, closed slots, writes and the write-error message.
#include "serial/port_table.h"
#include "tests/serial/serial_fixtures.h"
#include "tests/support/pty_pair.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/ioctl.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

namespace vexlor {
namespace {

using test::Bytes;
using test::PtyPair;
using test::TimedRead;
using test::TimeReadPort;

using PortTable = test::PortTableTest;

// A free slot is not all zeros: its speed goes back to 9600, the value a never opened slot also
// shows. The same check therefore fits a slot after its close and one that a failed open had to
// leave alone.
void ExpectSlotFree(int slot) {
    const PortSlot &s = SerialPortTable()[slot];
    EXPECT_EQ(s.bOpen, 0) << "slot " << slot;
    EXPECT_EQ(s.hComm, 0) << "slot " << slot;
    EXPECT_EQ(s.nPort, 0) << "slot " << slot;
    EXPECT_EQ(s.nBaudRate, 9600) << "slot " << slot;
}

// The exclusive flag belongs to the terminal and not to a descriptor, so the test can ask for it
// through its own descriptor of the same device.
bool TerminalIsExclusive(int fd) {
    int exclusive = -1;
    EXPECT_EQ(::ioctl(fd, TIOCGEXCL, &exclusive), 0);
    return exclusive != 0;
}

class OutsideIndex : public test::PortTableTest, public ::testing::WithParamInterface<int> {};

// The open port sits in slot 0, so an index that was clamped or wrapped onto it would close it or
// send the four bytes to the far end; the last check sees that nothing arrived.
TEST_P(OutsideIndex, EveryOperationGivesZero) {
    PtyPair pty;
    ASSERT_EQ(OpenPortPath(pty.slavePath(), 9600, nullptr), 0); // a port is open, but not at this index
    const int slot = GetParam();
    std::uint8_t data[4] = {1, 2, 3, 4};
    EXPECT_EQ(ClosePort(slot), 0);
    EXPECT_EQ(WritePort(slot, data, 4), 0);
    EXPECT_EQ(ReadPort(slot, data, 4, 100), 0);
    PurgePortInput(slot); // no effect, no crash
    EXPECT_TRUE(pty.Receive(512, 20, 100).empty());
}

// -1 and 10 lie just outside the valid 0 to 9. The lowest int is written as a subtraction because
// 2147483648 does not fit an int before the minus sign is applied.
INSTANTIATE_TEST_SUITE_P(Slots, OutsideIndex, ::testing::Values(-1, 10, 11, -2147483647 - 1, 2147483647));

TEST_F(PortTable, TenOpensFillTheTableAndTheEleventhGivesMinusTwo) {
    std::vector<std::unique_ptr<PtyPair>> lines;
    for (int i = 0; i < 11; ++i)
        lines.push_back(std::make_unique<PtyPair>());
    for (int i = 0; i < kPortSlotCount; ++i)
        EXPECT_EQ(OpenPortPath(lines[i]->slavePath(), 9600, nullptr), i);
    EXPECT_EQ(OpenPortPath(lines[10]->slavePath(), 9600, nullptr), -2);
    // A full table gives -2 for a COM number as well, although the test sets up no device for
    // COM1; -1 is kept for a device that cannot be opened.
    EXPECT_EQ(OpenPort(1, 9600, nullptr), -2);
    EXPECT_EQ(lines[10]->Receive(512, 10, 50).size(), 0u);

    // A freed slot is the first free one again.
    EXPECT_EQ(ClosePort(4), 1);
    // The new line asks for 19200 where the old one had 9600, so values left over from the closed
    // port would show in slot 4.
    EXPECT_EQ(OpenPortPath(lines[10]->slavePath(), 19200, nullptr), 4);
    EXPECT_EQ(SerialPortTable()[4].lineName, lines[10]->slavePath());
    EXPECT_EQ(SerialPortTable()[4].nBaudRate, 19200);
}

// A name ending in a slash makes a folder, other names a plain file, and only when create is set.
struct UnopenableCase {
    const char *name;
    const char *file; // created in a scratch folder: "dir/" a folder, "file" a plain file, "" nothing
    bool create;
};

class Unopenable : public test::PortTableTest, public ::testing::WithParamInterface<UnopenableCase> {};

TEST_P(Unopenable, GivesMinusOneAndLeavesTheTableUnchanged) {
    test::ScratchDir scratch;
    std::string path = scratch.File(GetParam().file);
    if (GetParam().create && path.back() == '/')
        std::filesystem::create_directory(path);
    else if (GetParam().create)
        std::ofstream(path) << "not a terminal";
    // The path is cleared only here, so that the open gets an empty text and not a path inside the
    // scratch folder.
    if (std::string(GetParam().name) == "EmptyPath")
        path.clear();

    // Slot 0 is taken first by a good line. A failed open would then have used slot 1, so the loop
    // from 1 finds a slot left half filled, and slot 0 shows that the open port was not disturbed.
    PtyPair pty;
    ASSERT_EQ(OpenPortPath(pty.slavePath(), 9600, nullptr), 0);
    EXPECT_EQ(OpenPortPath(path, 9600, nullptr), -1);
    EXPECT_EQ(SerialPortTable()[0].bOpen, 1);
    for (int slot = 1; slot < kPortSlotCount; ++slot)
        ExpectSlotFree(slot);
}

INSTANTIATE_TEST_SUITE_P(Devices, Unopenable,
                         ::testing::Values(UnopenableCase{"MissingDevice", "ttyUSB9", false},
                                           UnopenableCase{"PlainFile", "ttyUSB0", true},
                                           UnopenableCase{"Folder", "ttyACM0/", true},
                                           UnopenableCase{"EmptyPath", "", false}),
                         [](const auto &p) { return std::string(p.param.name); });

// A second open of the same device fails with -1 even within this process, instead of taking slot
// 1.
TEST_F(PortTable, ADeviceIsOpenedExclusivelyAndReleasedOnClose) {
    PtyPair pty;
    const int slot = OpenPortPath(pty.slavePath(), 9600, nullptr);
    ASSERT_EQ(slot, 0);
    EXPECT_TRUE(TerminalIsExclusive(pty.slaveFd()));
    EXPECT_EQ(OpenPortPath(pty.slavePath(), 9600, nullptr), -1);
    EXPECT_EQ(SerialPortTable()[1].bOpen, 0);

    EXPECT_EQ(ClosePort(slot), 1);
    // The terminal outlives the tool's descriptor here (the far end holds it), so the flag must go.
    EXPECT_FALSE(TerminalIsExclusive(pty.slaveFd()));
    EXPECT_EQ(OpenPortPath(pty.slavePath(), 9600, nullptr), 0);
}

// ClosePort tells three cases apart: 1 for a port it closed, -1 for a valid slot that is already
// closed, and 0 for an index outside the table.
TEST_F(PortTable, AClosedSlotTouchesNoDevice) {
    PtyPair pty;
    const int slot = OpenPortPath(pty.slavePath(), 9600, nullptr);
    ASSERT_EQ(slot, 0);
    ASSERT_EQ(ClosePort(slot), 1);
    ExpectSlotFree(0);
    EXPECT_EQ(ClosePort(slot), -1);

    const std::uint8_t request[2] = {0x01, 0x03};
    EXPECT_EQ(WritePort(slot, request, 2), 0);
    EXPECT_TRUE(pty.Receive(512, 20, 100).empty());

    // Bytes are sent and the read may take 1000 ms, yet it must return 0 within 50 ms: a closed
    // slot is answered at once, without waiting for the timeout.
    pty.Send({0x01, 0x02, 0x03});
    std::uint8_t buffer[8];
    const TimedRead r = TimeReadPort(slot, buffer, 8, 1000);
    EXPECT_EQ(r.got, 0);
    EXPECT_LT(r.wallMs, 50);
}

TEST_F(PortTable, PendingInputIsDiscardedOnOpen) {
    PtyPair pty;
    pty.Send({0xDE, 0xAD});
    // The poll waits until the two bytes have reached the terminal's input queue. Without it they
    // could arrive after the open had discarded its input, and the read below would find them.
    pollfd p{pty.slaveFd(), POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 2000), 1);
    const int slot = OpenPortPath(pty.slavePath(), 9600, nullptr);
    ASSERT_EQ(slot, 0);
    std::uint8_t buffer[8];
    EXPECT_EQ(ReadPort(slot, buffer, 8, 50), 0);
}

class PortWrite : public test::PortTableTest {
  protected:
    void SetUp() override {
        PortTableTest::SetUp();
        slot = OpenPortPath(pty.slavePath(), 9600, nullptr);
        ASSERT_EQ(slot, 0);
        // Write errors are collected in place of being shown, so a test can check that one was
        // reported as well as that none was.
        SetWriteErrorNotifier([this](const std::string &text) { messages.push_back(text); });
    }
    PtyPair pty;
    int slot = -1;
    std::vector<std::string> messages;
};

TEST_F(PortWrite, BytesReachTheFarEnd) {
    const Bytes request{0x01, 0x03, 0x0B, 0xB8, 0x00, 0x04, 0xC6, 0x08};
    EXPECT_EQ(WritePort(slot, request.data(), 8), 8);
    EXPECT_EQ(pty.Receive(), request);
    // Writing no bytes gives 0 without a message, so a result of 0 alone does not mean an error.
    EXPECT_EQ(WritePort(slot, request.data(), 0), 0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(PortWrite, ABlockLargerThanTheDriverQueueIsWrittenWhole) {
    Bytes block(256 * 1024);
    // i * 7 alone repeats every 256 bytes; i / 251 shifts the pattern, so that byte 0 is 0 and
    // byte 256 is 1. A lost or repeated piece of the block then changes what is received.
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    Bytes received;
    // The far end has to read while the write runs, since the block does not fit the queue and the
    // write would otherwise stall. The join must come before received is compared.
    std::thread farEnd([&] { received = pty.Receive(static_cast<int>(block.size()), 1000, 20000); });
    EXPECT_EQ(WritePort(slot, block.data(), static_cast<int>(block.size())), static_cast<int>(block.size()));
    farEnd.join();
    EXPECT_EQ(received, block);
    EXPECT_TRUE(messages.empty());
}

// Nobody reads the 1 MiB, so the queue fills and the write gives up after about two seconds. It
// returns the count taken so far, more than 0 and less than the block, and a caller must compare
// it with the length to notice the stall.
TEST_F(PortWrite, AFarEndThatTakesNothingEndsTheWriteWithWhatWasTaken) {
    Bytes block(1024 * 1024, 0x55);
    const double cpuStart = test::ThreadCpuMs();
    const auto start = std::chrono::steady_clock::now();
    const int written = WritePort(slot, block.data(), static_cast<int>(block.size()));
    EXPECT_GE(test::MillisSince(start), 1999);
    EXPECT_LT(test::ThreadCpuMs() - cpuStart, 200.0); // waited in poll
    EXPECT_GT(written, 0);
    EXPECT_LT(written, static_cast<int>(block.size()));
    EXPECT_TRUE(messages.empty()); // a stalled line is not a broken handle
}

// Unlike a stalled line, a hung-up one reports exactly one message and gives 0. The slot stays
// open, so its user still has to close it, and that close gives 1 as usual.
TEST_F(PortWrite, AWriteToAHungUpLineShowsTheMessageAndKeepsTheSlot) {
    pty.HangUp();
    const std::uint8_t request[2] = {0x01, 0x06};
    EXPECT_EQ(WritePort(slot, request, 2), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "无效句柄，请查看串口是否已经打开!");
    EXPECT_EQ(SerialPortTable()[slot].bOpen, 1);
    EXPECT_EQ(ClosePort(slot), 1);
}

} // namespace
} // namespace vexlor

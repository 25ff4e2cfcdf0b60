// The port table over the Win32 backend, on COM ports that Wine maps to pseudo-terminals with the drive
// simulator at the far end: opening by number and by device path, a missing or busy COM, slot indices,
// closed slots, the line format and time-outs the open sets, the read time-out rule on a silent line and
// on a short answer, dropping waiting input, and the write-error path.
#include "serial/port_directory.h"
#include "serial/port_table.h"
#include "tests/support/stopwatch.h"
#include "tests/windows/sim_com.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <climits>
#include <string>
#include <vector>

namespace vexlor {
namespace {

// Function 03 for registers 3000..3003 of slave 1; the simulator answers with 13 bytes.
const std::uint8_t kRead4[] = {0x01, 0x03, 0x0b, 0xb8, 0x00, 0x04, 0xc6, 0x08};
constexpr int kRead4ReplyBytes = 13;

using test::MillisSince;

HANDLE HandleOfSlot(int slot) {
    return reinterpret_cast<HANDLE>(SerialPortTable()[slot].hComm);
}

COMMTIMEOUTS TimeoutsOf(int slot) {
    COMMTIMEOUTS timeouts{};
    EXPECT_TRUE(::GetCommTimeouts(HandleOfSlot(slot), &timeouts));
    return timeouts;
}

void ExpectTimeouts(const COMMTIMEOUTS &t, DWORD interval, DWORD readMultiplier, DWORD readConstant,
                    DWORD writeMultiplier, DWORD writeConstant) {
    EXPECT_EQ(t.ReadIntervalTimeout, interval);
    EXPECT_EQ(t.ReadTotalTimeoutMultiplier, readMultiplier);
    EXPECT_EQ(t.ReadTotalTimeoutConstant, readConstant);
    EXPECT_EQ(t.WriteTotalTimeoutMultiplier, writeMultiplier);
    EXPECT_EQ(t.WriteTotalTimeoutConstant, writeConstant);
}

// Bytes waiting in the slot's receive queue.
DWORD WaitingBytes(int slot) {
    DWORD errors = 0;
    COMSTAT status{};
    ::ClearCommError(HandleOfSlot(slot), &errors, &status);
    return status.cbInQue;
}

// A slot without a port (a close leaves nPort and the other records of the open as they were).
void ExpectSlotFree(int slot) {
    const PortSlot &s = SerialPortTable()[slot];
    EXPECT_EQ(s.bOpen, 0) << "slot " << slot;
    EXPECT_EQ(s.hComm, 0) << "slot " << slot;
}

// Wine gives a second opener of a serial device the device as well: no sharing is enforced there.
bool RunningUnderWine() {
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

class ComPortTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetPortTable();
        SetWriteErrorNotifier({});
    }
    void TearDown() override {
        for (int i = 0; i < kPortSlotCount; ++i)
            if (SerialPortTable()[i].bOpen)
                ClosePort(i);
        SetWriteErrorNotifier({});
    }

    // The COM number in the variable; fails the test when there is none.
    static int Com(const char *variable) {
        const int n = test::ComFromEnvironment(variable);
        EXPECT_GT(n, 0) << test::MissingComMessage(variable);
        return n;
    }

    // Sends the 4-register read and returns what ReadPort gives for count bytes.
    static int Exchange(int slot, int count, int timeoutMs, std::vector<std::uint8_t> &reply) {
        if (WritePort(slot, kRead4, sizeof kRead4) != static_cast<int>(sizeof kRead4))
            return -1;
        reply.assign(static_cast<std::size_t>(count), 0);
        const int got = ReadPort(slot, reply.data(), count, timeoutMs);
        reply.resize(static_cast<std::size_t>(got));
        return got;
    }
};

TEST_F(ComPortTest, OpenGivesTheFirstSlotAndTheSimulatorAnswers) {
    const int com = Com("VEXLOR_SIM_COM");
    ASSERT_GT(com, 0);
    ASSERT_EQ(OpenPort(com, 9600, this), 0);
    const PortSlot &s = SerialPortTable()[0];
    EXPECT_EQ(s.bOpen, 1);
    EXPECT_NE(s.hComm, 0);
    EXPECT_NE(reinterpret_cast<HANDLE>(s.hComm), INVALID_HANDLE_VALUE);
    EXPECT_EQ(s.nPort, com);
    EXPECT_EQ(s.nBaudRate, 9600);
    EXPECT_EQ(s.nByteSize, 8);
    EXPECT_EQ(s.pOwner, this);
    EXPECT_EQ(s.lineName, "\\\\.\\COM" + std::to_string(com));

    std::vector<std::uint8_t> reply;
    ASSERT_EQ(Exchange(0, kRead4ReplyBytes, 1000, reply), kRead4ReplyBytes);
    EXPECT_EQ(reply[0], 0x01);
    EXPECT_EQ(reply[1], 0x03);
    EXPECT_EQ(reply[2], 0x08);

    EXPECT_EQ(ClosePort(0), 1);
    ExpectSlotFree(0);
}

TEST_F(ComPortTest, TypedDevicePathOpensLikeTheNumber) {
    const int com = Com("VEXLOR_SIM_COM");
    ASSERT_GT(com, 0);
    ASSERT_EQ(OpenPortPath("\\\\.\\COM" + std::to_string(com), 9600, nullptr), 0);
    EXPECT_EQ(SerialPortTable()[0].nPort, 0);
    std::vector<std::uint8_t> reply;
    EXPECT_EQ(Exchange(0, kRead4ReplyBytes, 1000, reply), kRead4ReplyBytes);
}

TEST_F(ComPortTest, MissingComGivesMinusOneAndLeavesEverySlotFree) {
    const int free = Com("VEXLOR_FREE_COM");
    ASSERT_GT(free, 0);
    EXPECT_EQ(OpenPort(free, 9600, nullptr), -1);
    EXPECT_EQ(OpenPortPath("\\\\.\\COM" + std::to_string(free), 9600, nullptr), -1);
    EXPECT_EQ(OpenPort(0, 9600, nullptr), -1);
    for (int i = 0; i < kPortSlotCount; ++i)
        ExpectSlotFree(i);
}

TEST_F(ComPortTest, ASecondOpenOfTheSameComIsRefused) {
    if (RunningUnderWine())
        GTEST_SKIP() << "Wine does not enforce the no-sharing open of a serial device";
    const int com = Com("VEXLOR_SIM_COM");
    ASSERT_GT(com, 0);
    ASSERT_EQ(OpenPort(com, 9600, nullptr), 0);
    EXPECT_EQ(OpenPort(com, 9600, nullptr), -1); // opened without sharing
    ExpectSlotFree(1);
    ASSERT_EQ(ClosePort(0), 1);
    EXPECT_EQ(OpenPort(com, 9600, nullptr), 0); // free again after the close
}

TEST_F(ComPortTest, ClosedSlotTouchesNoDevice) {
    const int com = Com("VEXLOR_SIM_COM");
    ASSERT_GT(com, 0);
    ASSERT_EQ(OpenPort(com, 9600, nullptr), 0);
    ASSERT_EQ(ClosePort(0), 1);
    std::uint8_t buffer[16] = {};
    EXPECT_EQ(WritePort(0, kRead4, sizeof kRead4), 0);
    EXPECT_EQ(ReadPort(0, buffer, 16, 100), 0);
    EXPECT_EQ(ClosePort(0), -1);

    // Nothing reached the simulator: the next request on a fresh open gets exactly one reply.
    ASSERT_EQ(OpenPort(com, 9600, nullptr), 0);
    std::vector<std::uint8_t> reply;
    EXPECT_EQ(Exchange(0, 2 * kRead4ReplyBytes, 1000, reply), kRead4ReplyBytes);
}

class OutsideIndex : public ComPortTest, public ::testing::WithParamInterface<int> {};

TEST_P(OutsideIndex, EveryOperationGivesZeroAndSendsNothing) {
    const int com = Com("VEXLOR_SIM_COM");
    ASSERT_GT(com, 0);
    ASSERT_EQ(OpenPort(com, 9600, nullptr), 0); // a port is open, but not at this index
    const int slot = GetParam();
    std::uint8_t buffer[16] = {};
    EXPECT_EQ(ClosePort(slot), 0);
    EXPECT_EQ(WritePort(slot, kRead4, sizeof kRead4), 0);
    EXPECT_EQ(ReadPort(slot, buffer, 16, 100), 0);
    PurgePortInput(slot);
    EXPECT_EQ(ReadPort(0, buffer, 1, 200), 0); // no request went out, so no reply comes
    EXPECT_EQ(SerialPortTable()[0].bOpen, 1);
}

INSTANTIATE_TEST_SUITE_P(Slots, OutsideIndex, ::testing::Values(-1, 10, INT_MIN, INT_MAX));

TEST_F(ComPortTest, OpenSetsLineFormatAndTimeoutsAndEveryReadSetsItsOwn) {
    const int com = Com("VEXLOR_SIM_COM");
    ASSERT_GT(com, 0);
    ASSERT_EQ(OpenPort(com, 19200, nullptr), 0);
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    ASSERT_TRUE(::GetCommState(HandleOfSlot(0), &dcb));
    EXPECT_EQ(dcb.BaudRate, 19200u);
    EXPECT_EQ(dcb.ByteSize, 8);
    EXPECT_EQ(dcb.Parity, NOPARITY);
    EXPECT_EQ(dcb.StopBits, ONESTOPBIT);
    ExpectTimeouts(TimeoutsOf(0), 65535, 10, 100, 100, 100);

    std::uint8_t buffer[8] = {};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ReadPort(0, buffer, 0, 500), 0);
    EXPECT_LT(MillisSince(start), 100.0);                    // returns at once ...
    ExpectTimeouts(TimeoutsOf(0), 65535, 10, 100, 100, 100); // ... and leaves the time-outs alone

    EXPECT_EQ(ReadPort(0, buffer, 1, 50), 0);
    ExpectTimeouts(TimeoutsOf(0), 30, 30, 50, 0, 0);
}

TEST_F(ComPortTest, SilentLineEndsTheReadAfterThirtyMsPerBytePlusTheTimeout) {
    const int com = Com("VEXLOR_SILENT_COM");
    ASSERT_GT(com, 0);
    ASSERT_EQ(OpenPort(com, 9600, nullptr), 0);
    ASSERT_EQ(WritePort(0, kRead4, sizeof kRead4), 8);
    std::uint8_t buffer[8] = {};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ReadPort(0, buffer, 8, 500), 0);
    const double elapsed = MillisSince(start);
    EXPECT_GT(elapsed, 700.0); // 30 ms x 8 + 500 ms = 740 ms
    EXPECT_LT(elapsed, 1200.0);
}

TEST_F(ComPortTest, ShortAnswerEndsTheReadSoonAfterItsLastByte) {
    const int com = Com("VEXLOR_SIM_COM");
    ASSERT_GT(com, 0);
    ASSERT_EQ(OpenPort(com, 9600, nullptr), 0);
    std::vector<std::uint8_t> reply;
    const auto start = std::chrono::steady_clock::now();
    // 20 bytes asked, 13 come: the gap after the last one ends the read, long before 30 x 20 + 2000 ms.
    EXPECT_EQ(Exchange(0, 20, 2000, reply), kRead4ReplyBytes);
    EXPECT_LT(MillisSince(start), 1500.0);
}

TEST_F(ComPortTest, PurgeDropsTheWaitingReply) {
    const int com = Com("VEXLOR_SIM_COM");
    ASSERT_GT(com, 0);
    ASSERT_EQ(OpenPort(com, 9600, nullptr), 0);
    ASSERT_EQ(WritePort(0, kRead4, sizeof kRead4), 8);
    const auto start = std::chrono::steady_clock::now();
    while (WaitingBytes(0) < kRead4ReplyBytes && MillisSince(start) < 3000)
        ::Sleep(5);
    ASSERT_EQ(WaitingBytes(0), static_cast<DWORD>(kRead4ReplyBytes));
    PurgePortInput(0);
    std::uint8_t buffer[1] = {};
    EXPECT_EQ(ReadPort(0, buffer, 1, 100), 0);
}

TEST_F(ComPortTest, FailedWriteShowsTheMessageAndKeepsTheSlotOpen) {
    const int com = Com("VEXLOR_SIM_COM");
    ASSERT_GT(com, 0);
    std::vector<std::string> shown;
    SetWriteErrorNotifier([&shown](const std::string &text) { shown.push_back(text); });
    ASSERT_EQ(OpenPort(com, 9600, nullptr), 0);

    // A handle that is no serial device makes WriteFile fail at once (not pending).
    const HANDLE notAPort = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(notAPort, nullptr);
    PortSlot &s = SerialPortTable()[0];
    const PortHandle real = s.hComm;
    s.hComm = reinterpret_cast<PortHandle>(notAPort);
    EXPECT_EQ(WritePort(0, kRead4, sizeof kRead4), 0);
    s.hComm = real;
    ::CloseHandle(notAPort);

    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], kWriteErrorText);
    EXPECT_EQ(s.bOpen, 1);
    std::vector<std::uint8_t> reply;
    EXPECT_EQ(Exchange(0, kRead4ReplyBytes, 1000, reply), kRead4ReplyBytes); // the port still works
}

TEST(ComDirectory, ComNumbersMapToTheDeviceNamespace) {
    EXPECT_EQ(ResolveComPort(1), "\\\\.\\COM1");
    EXPECT_EQ(ResolveComPort(12), "\\\\.\\COM12");
    EXPECT_EQ(ResolveComPort(0), "");
    EXPECT_EQ(ResolveComPort(-3), "");
}

TEST(ComDirectory, DevicePathTextsStartWithTwoBackslashes) {
    EXPECT_TRUE(IsDevicePathText("\\\\.\\COM12"));
    EXPECT_FALSE(IsDevicePathText("COM12"));
    EXPECT_FALSE(IsDevicePathText("/dev/ttyUSB0"));
    EXPECT_FALSE(IsDevicePathText(""));
}

TEST(ComDirectory, ListingShowsWhichComsExist) {
    const int com = test::ComFromEnvironment("VEXLOR_SIM_COM");
    const int free = test::ComFromEnvironment("VEXLOR_FREE_COM");
    ASSERT_GT(com, 0) << test::MissingComMessage("VEXLOR_SIM_COM");
    ASSERT_GT(free, 0) << test::MissingComMessage("VEXLOR_FREE_COM");
    const std::vector<PortListing> table = ListComPorts(30);
    ASSERT_EQ(table.size(), 30u);
    for (int n = 1; n <= 30; ++n) {
        EXPECT_EQ(table[static_cast<std::size_t>(n) - 1].number, n);
        EXPECT_EQ(table[static_cast<std::size_t>(n) - 1].device, ResolveComPort(n));
    }
    EXPECT_TRUE(table[static_cast<std::size_t>(com) - 1].present);
    EXPECT_FALSE(table[static_cast<std::size_t>(free) - 1].present);
}

} // namespace
} // namespace vexlor

// The network lines of the Windows build (Winsock) under Wine, against a scripted peer of the test
// process on 127.0.0.1: Modbus TCP wrapping and the RTU frame handed back, a dropped late reply, a
// refused connect, a hang-up that ends a read at once and the reconnect of the next request, and a
// reply split into two segments within the TCP byte interval.
#include "serial/net_socket.h"
#include "serial/network_backend.h"
#include "serial/port_open_report.h"
#include "serial/port_table.h"
#include "serial/port_text.h"
#include "tests/support/frames.h"
#include "tests/support/mbap_frames.h"
#include "tests/support/stopwatch.h"

#include <gtest/gtest.h>

#include <winsock2.h>
#include <ws2tcpip.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace vexlor {
namespace {

using test::Bytes;
using test::Mbap;
using test::MillisSince;
using test::TidOf;
using test::WithCrc;
using Clock = std::chrono::steady_clock;

// The line tests connect to a ScriptedPeer, which listens on a loopback port chosen by the system
// and serves clients from its own thread, while the test thread opens a line and sends requests
// through it. The answering scripts wait for the whole request, then send the reply complete, in
// pieces or under a foreign transaction id; the test checks the byte count and the frame that come
// back. Lines live in the process-wide port table, so the fixture closes every slot after a test.
// The resolver test only maps error codes to text and opens no line.
const Bytes kRead = WithCrc({0x01, 0x03, 0x0B, 0xB8, 0x00, 0x04});
// Address, function and byte count (3), four registers (8) and the CRC (2) make the 13 bytes the
// tests ask for.
const Bytes kReply = WithCrc({0x01, 0x03, 0x08, 0x00, 0x01, 0x00, 0x10, 0x00, 0x00, 0x25, 0x80});

// The local static runs WSAStartup once per process and keeps its result for later calls.
// ASSERT_TRUE needs a void function, so the result is not returned.
void StartWinsock() {
    static const bool started = [] {
        WSADATA data{};
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    ASSERT_TRUE(started);
}

// Returns fewer than `count` bytes when the time runs out, the client closes or the socket fails,
// so a script cannot hang here. The 50 ms slices let the loop look at its deadline while nothing
// arrives.
Bytes ReceiveFrom(SOCKET s, int count, int timeoutMs = 2000) {
    Bytes got;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (static_cast<int>(got.size()) < count && Clock::now() < deadline) {
        fd_set ready;
        FD_ZERO(&ready);
        FD_SET(s, &ready);
        timeval slice{0, 50000};
        if (::select(0, &ready, nullptr, nullptr, &slice) <= 0)
            continue;
        char chunk[512];
        // Asks only for what is still missing; later bytes stay in the socket for the next call.
        const int n = ::recv(s, chunk, count - static_cast<int>(got.size()), 0);
        if (n <= 0)
            break;
        got.insert(got.end(), chunk, chunk + n);
    }
    return got;
}

void SendTo(SOCKET s, const Bytes &bytes) {
    ::send(s, reinterpret_cast<const char *>(bytes.data()), static_cast<int>(bytes.size()), 0);
}

// Accepts clients one after the other on 127.0.0.1 and runs the script on each.
class ScriptedPeer {
  public:
    using Script = std::function<void(SOCKET, int)>;
    explicit ScriptedPeer(Script script) {
        StartWinsock();
        listener_ = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        // The port stays zero, which lets the system pick a free one; getsockname then reads it
        // back. Listening starts before the thread does, so a client may connect as soon as the
        // constructor returns.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int length = sizeof a;
        ::bind(listener_, reinterpret_cast<sockaddr *>(&a), sizeof a);
        ::listen(listener_, 4);
        ::getsockname(listener_, reinterpret_cast<sockaddr *>(&a), &length);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this, script = std::move(script)] {
            while (!stop_) {
                fd_set ready;
                FD_ZERO(&ready);
                FD_SET(listener_, &ready);
                // Bounds the wait so that a set stop_ is noticed within about 50 ms even when no
                // client comes.
                timeval slice{0, 50000};
                if (::select(0, &ready, nullptr, nullptr, &slice) <= 0)
                    continue;
                const SOCKET client = ::accept(listener_, nullptr, nullptr);
                if (client == INVALID_SOCKET)
                    continue;
                // The index is 0 for the first client. It is counted before the script runs, so
                // connections() includes a client still being served; the next one waits in the
                // backlog meanwhile.
                script(client, connections_++);
                ::closesocket(client);
            }
        });
    }
    ~ScriptedPeer() {
        // The order matters: join waits for a running script to finish, and only then is the
        // listener closed, when the thread no longer uses it.
        stop_ = true;
        thread_.join();
        ::closesocket(listener_);
    }
    std::string Text(const std::string &scheme) const {
        return scheme + "127.0.0.1:" + std::to_string(port_);
    }
    int connections() const { return connections_; }
    int port() const { return port_; }

  private:
    SOCKET listener_ = INVALID_SOCKET;
    int port_ = 0;
    // Atomic because the test thread reads the count, and sets stop_, while the peer's thread
    // runs.
    std::atomic<int> connections_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class WinNetworkLine : public ::testing::Test {
  protected:
    void SetUp() override { ResetPortTable(); }
    // Closes every slot, so a test that stopped at a failed assertion leaves no line open for the
    // next one.
    void TearDown() override {
        for (int slot = 0; slot < kPortSlotCount; ++slot)
            ClosePort(slot);
        ResetPortTable();
        SetWriteErrorNotifier({});
    }
    // Sends the request, then reads up to `count` bytes. The result is ReadPort's own; `reply` is
    // cut to the bytes received and is empty when that result is zero or negative.
    int Exchange(int slot, const Bytes &request, Bytes &reply, int count, int timeoutMs) {
        EXPECT_EQ(WritePort(slot, request.data(), static_cast<int>(request.size())),
                  static_cast<int>(request.size()));
        reply.assign(static_cast<std::size_t>(count), 0);
        const int n = ReadPort(slot, reply.data(), count, timeoutMs);
        reply.resize(static_cast<std::size_t>(n > 0 ? n : 0));
        return n;
    }
};

TEST_F(WinNetworkLine, ModbusTcpHandsBackTheRtuFrameAndDropsALateOne) {
    ScriptedPeer peer([](SOCKET s, int) {
        // 12 bytes: the 8-byte RTU request loses its 2 CRC bytes and gains 6 header bytes in
        // front, with the slave address serving as the unit id.
        const Bytes first = ReceiveFrom(s, 12);
        SendTo(s, Mbap(kReply, static_cast<std::uint16_t>(TidOf(first) + 7))); // not ours: dropped
        SendTo(s, Mbap(kReply, TidOf(first)));
        // The 500 ms limit matters: the peer is destroyed, and this thread joined, before TearDown
        // closes the line.
        ReceiveFrom(s, 1, 500); // until the client goes
    });
    const PortOpenResult opened = OpenLine(*ParsePortText(peer.Text("mbtcp://")), 9600, nullptr);
    ASSERT_GE(opened.slot, 0) << PortOpenFailureText(opened.report);
    Bytes reply;
    EXPECT_EQ(Exchange(opened.slot, kRead, reply, 13, 1000), 13);
    // Modbus TCP carries no CRC, yet the frame compares equal with its CRC, so the line has to add
    // it again.
    EXPECT_EQ(reply, kReply);
}

TEST_F(WinNetworkLine, RefusedConnectFailsAtOnceWithTheReason) {
    int port = 0;
    {
        // A peer that lives only in this block yields a port number that was free a moment ago and
        // has no listener when the connect below runs.
        ScriptedPeer gone([](SOCKET, int) {});
        port = gone.port();
    }
    const auto start = Clock::now();
    const PortOpenResult opened =
        OpenLine(*ParsePortText("tcp://127.0.0.1:" + std::to_string(port)), 9600, nullptr);
    EXPECT_EQ(opened.slot, -1);
    EXPECT_LT(MillisSince(start), 2500);
    EXPECT_EQ(opened.report.reason, PortOpenReason::kNetwork);
    EXPECT_EQ(PortOpenFailureText(opened.report),
              "tcp://127.0.0.1:" + std::to_string(port) + ": no connection (connection refused)");
}

// The resolver's codes read as on Linux: "unknown host gw (host not found)", not "error 11001".
TEST(WinResolverText, SaysWhatTheLinuxBuildSays) {
    const struct {
        int code;
        const char *text;
    } cases[] = {
        {WSAHOST_NOT_FOUND, "unknown host gw (host not found)"},
        {WSANO_DATA, "unknown host gw (the name has no address)"},
        {WSATRY_AGAIN, "unknown host gw (the name server did not answer; try again)"},
        {WSANO_RECOVERY, "unknown host gw (the name server failed)"},
    };
    for (const auto &c : cases) {
        // Filled in by hand, so no name server is asked. The system text is set as well, to show
        // that a known problem is worded from its class and not from that text.
        net::platform::LookUpResult result;
        result.problem = net::platform::LookUpProblemOf(c.code);
        result.systemText = "error " + std::to_string(c.code);
        EXPECT_EQ(net::LookUpFailureText("gw", result), c.text) << c.code;
    }
}

TEST_F(WinNetworkLine, HangUpEndsTheReadAtOnceAndTheNextRequestReconnects) {
    ScriptedPeer peer([](SOCKET s, int index) {
        ReceiveFrom(s, 8);
        if (index == 0) {
            // 5 of the 13 bytes; returning then makes the peer close this client and accept the
            // next.
            SendTo(s, Bytes(kReply.begin(), kReply.begin() + 5));
            return; // the connection closes mid-reply
        }
        SendTo(s, kReply);
        ReceiveFrom(s, 1, 500);
    });
    const int slot = OpenPortByText(peer.Text("tcp://"), 9600, nullptr);
    ASSERT_GE(slot, 0);
    Bytes reply;
    const auto start = Clock::now();
    // The bytes that came before the hang-up are returned as a short count, not as a failure.
    EXPECT_EQ(Exchange(slot, kRead, reply, 13, 2000), 5);
    EXPECT_LT(MillisSince(start), 1000); // not 30 x 13 + 2000 ms
    // The same slot is used without opening it again, so the line itself has to reconnect; the
    // peer's count of 2 confirms it.
    EXPECT_EQ(Exchange(slot, kRead, reply, 13, 1000), 13);
    EXPECT_EQ(reply, kReply);
    EXPECT_EQ(peer.connections(), 2);
}

TEST_F(WinNetworkLine, SplitReplyStaysInOneRead) {
    ScriptedPeer peer([](SOCKET s, int) {
        ReceiveFrom(s, 8);
        SendTo(s, Bytes(kReply.begin(), kReply.begin() + 6));
        // Without the pause TCP could deliver both parts together. It also has to stay below the
        // line's byte interval, or the read could end after the first 6 bytes.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        SendTo(s, Bytes(kReply.begin() + 6, kReply.end()));
        ReceiveFrom(s, 1, 500);
    });
    const int slot = OpenPortByText(peer.Text("tcp://"), 9600, nullptr);
    ASSERT_GE(slot, 0);
    Bytes reply;
    EXPECT_EQ(Exchange(slot, kRead, reply, 13, 1000), 13);
    EXPECT_EQ(reply, kReply);
}

} // namespace
} // namespace vexlor

// The network lines behind the port table: tcp:// (RTU as it is) and mbtcp:// (Modbus TCP), against
// the simulator, libmodbus's own TCP server, socat bridging TCP to a pseudo-terminal, and scripted
// peers that answer late, with a wrong transaction id or length, or hang up mid-reply. Loopback only.
#include "modbus/drive_exception.h"
#include "modbus/transactions.h"
#include "serial/net_socket.h"
#include "serial/network_backend.h"
#include "serial/port_open_report.h"
#include "serial/port_table.h"
#include "serial/port_text.h"
#include "tests/network/tcp_peers.h"
#include "tests/serial/serial_fixtures.h"
#include "tests/support/frames.h"
#include "tests/support/mbap_frames.h"
#include "tests/support/sim_process.h"
#include "tests/support/stopwatch.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>

namespace vexlor {
namespace {

using test::Bytes;
using test::Mbap;
using test::MillisSince;
using test::PeerConnection;
using test::ScriptedTcpPeer;
using test::TidOf;
using test::WithCrc;
using Clock = std::chrono::steady_clock;

const Bytes kRead3000x4 = WithCrc({0x01, 0x03, 0x0B, 0xB8, 0x00, 0x04});
const Bytes kReply3000x4 = WithCrc({0x01, 0x03, 0x08, 0x00, 0x01, 0x00, 0x10, 0x00, 0x00, 0x25, 0x80});

class NetworkLine : public test::PortTableTest {
  protected:
    // Opens the line a text names; the open's report stays for report().
    int Open(const std::string &text) {
        const auto line = ParsePortText(text);
        opened_ = line ? OpenLine(*line, 9600, nullptr) : PortOpenResult{};
        return opened_.slot;
    }
    const PortOpenReport &report() const { return opened_.report; }
    PortOpenResult opened_;
    int Exchange(int slot, const Bytes &request, Bytes &reply, int count, int timeoutMs = 500) {
        EXPECT_EQ(WritePort(slot, request.data(), static_cast<int>(request.size())),
                  static_cast<int>(request.size()));
        reply.assign(static_cast<std::size_t>(count), 0);
        const int n = ReadPort(slot, reply.data(), count, timeoutMs);
        reply.resize(static_cast<std::size_t>(std::max(n, 0)));
        return n;
    }
    void TearDown() override {
        test::PortTableTest::TearDown();
        SetNetworkConnectTimeout(kDefaultConnectTimeout);
    }
};

// --- every transport against real peers: the four configuration blocks read as on a serial line ---

class TransportAgainstPeer : public NetworkLine, public ::testing::WithParamInterface<const char *> {
  protected:
    void SetUp() override {
        NetworkLine::SetUp();
        const std::string kind = GetParam();
        if (kind == "sim-tcp") {
            sim_ = std::make_unique<test::SimProcess>(std::vector<std::string>{"--tcp", "127.0.0.1:0"});
            text_ = "tcp://" + sim_->devicePath();
        } else if (kind == "sim-mbtcp") {
            sim_ = std::make_unique<test::SimProcess>(std::vector<std::string>{"--mbtcp", "127.0.0.1:0"});
            text_ = "mbtcp://" + sim_->devicePath();
        } else if (kind == "sim-mbtcp-ipv6") {
            try {
                sim_ = std::make_unique<test::SimProcess>(std::vector<std::string>{"--mbtcp", "[::1]:0"});
            } catch (const std::exception &e) {
                GTEST_SKIP() << "no IPv6 loopback here: " << e.what();
            }
            text_ = "mbtcp://" + sim_->devicePath(); // mbtcp://[::1]:PORT
        } else if (kind == "socat-pty-sim") {
            sim_ = std::make_unique<test::SimProcess>();
            socat_ = std::make_unique<test::SocatBridge>(sim_->devicePath());
            text_ = socat_->Text();
        } else {
            std::vector<std::uint16_t> config(40, 0);
            config[0] = 1;
            config[1] = 16;
            config[3] = 9600;
            libmodbus_ = std::make_unique<test::LibmodbusTcpServer>(config);
            text_ = libmodbus_->Text();
        }
    }
    std::unique_ptr<test::SimProcess> sim_;
    std::unique_ptr<test::SocatBridge> socat_;
    std::unique_ptr<test::LibmodbusTcpServer> libmodbus_;
    std::string text_;
};

TEST_P(TransportAgainstPeer, ReadsWritesAndReadsBack) {
    const int slot = Open(text_);
    ASSERT_GE(slot, 0) << PortOpenFailureText(report());
    EXPECT_EQ(SerialPortTable()[slot].lineName, text_);
    ModbusLine line;
    line.slot = slot;
    FrameBuffer reply;
    std::uint8_t sendStatus = 0;
    ASSERT_EQ(ReadHoldingRegisters(line, 1, 3000, 4, reply, sendStatus), kStatusOk);
    EXPECT_EQ(reply.data[4], 1);  // device address
    EXPECT_EQ(reply.data[6], 16); // subdivision
    EXPECT_EQ(WriteSingleRegister(line, 1, 3001, 32, 1000), kStatusOk);
    ASSERT_EQ(ReadHoldingRegisters(line, 1, 3000, 11, reply, sendStatus), kStatusOk);
    EXPECT_EQ(reply.data[6], 32);
    // An exception reply (a register outside the blocks) reaches the core as the RTU frame it is: a
    // short reply, which the read checks by its CRC over the expected length.
    EXPECT_EQ(ReadHoldingRegisters(line, 1, 5000, 1, reply, sendStatus), 2);
}

TEST_P(TransportAgainstPeer, ServesClientsOneAfterTheOther) {
    ModbusLine line;
    FrameBuffer reply;
    std::uint8_t sendStatus = 0;
    for (int client = 0; client < 3; ++client) {
        line.slot = Open(text_);
        ASSERT_GE(line.slot, 0) << "client " << client << ": " << PortOpenFailureText(report());
        EXPECT_EQ(ReadHoldingRegisters(line, 1, 3000, 4, reply, sendStatus), kStatusOk)
            << "client " << client;
        EXPECT_EQ(ClosePort(line.slot), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Peers, TransportAgainstPeer,
                         ::testing::Values("sim-tcp", "sim-mbtcp", "sim-mbtcp-ipv6", "socat-pty-sim",
                                           "libmodbus-tcp-server"),
                         [](const auto &p) {
                             std::string name = p.param;
                             for (char &c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

// --- connect failures: a clear reason, and no wait beyond the time-out ---

TEST_F(NetworkLine, RefusedConnectFailsAtOnceWithTheReason) {
    for (const char *scheme : {"tcp://", "mbtcp://"}) {
        const std::string text = scheme + std::string("127.0.0.1:") + std::to_string(test::UnusedTcpPort());
        const auto start = Clock::now();
        EXPECT_EQ(Open(text), -1);
        EXPECT_LT(MillisSince(start), 1000);
        const PortOpenReport &report = this->report();
        EXPECT_EQ(report.reason, PortOpenReason::kNetwork);
        EXPECT_NE(PortOpenFailureText(report).find("refused"), std::string::npos)
            << PortOpenFailureText(report);
        for (int i = 0; i < kPortSlotCount; ++i)
            EXPECT_EQ(SerialPortTable()[i].bOpen, 0);
    }
}

TEST_F(NetworkLine, ConnectThatHangsEndsAtTheTimeOut) {
    test::HangingListener hanging;
    SetNetworkConnectTimeout(std::chrono::milliseconds(400));
    const auto start = Clock::now();
    const int slot = Open("mbtcp://127.0.0.1:" + std::to_string(hanging.port()));
    const double took = MillisSince(start);
    ASSERT_EQ(slot, -1);
    EXPECT_GE(took, 390);
    EXPECT_LT(took, 700);
    EXPECT_NE(PortOpenFailureText(report()).find("timed out after 400 ms"), std::string::npos)
        << PortOpenFailureText(report());
}

// The resolver's codes in our own words, as the Windows build says them: "host not found", never the
// system's number or its own phrase.
TEST(ResolverText, SaysWhyInTheWordsOfBothPlatforms) {
    const struct {
        int code;
        std::string text;
    } cases[] = {
        {EAI_NONAME, "unknown host gw (host not found)"},
        {EAI_NODATA, "unknown host gw (the name has no address)"},
        {EAI_AGAIN, "unknown host gw (the name server did not answer; try again)"},
        {EAI_FAIL, "unknown host gw (the name server failed)"},
        {EAI_SERVICE, std::string("unknown host gw (") + ::gai_strerror(EAI_SERVICE) + ")"},
    };
    for (const auto &c : cases) {
        net::platform::LookUpResult result;
        result.problem = net::platform::LookUpProblemOf(c.code);
        result.systemText = ::gai_strerror(c.code);
        EXPECT_EQ(net::LookUpFailureText("gw", result), c.text) << c.code;
    }
}

// --- Modbus TCP: transaction ids and lengths checked ---

TEST_F(NetworkLine, ModbusTcpWrapsTheRequestAndHandsBackAnRtuFrame) {
    Bytes seen;
    ScriptedTcpPeer peer([&](PeerConnection &c, int) {
        seen = c.Receive(12);
        c.Send(Mbap(kReply3000x4, TidOf(seen)));
    });
    const int slot = Open(peer.Text("mbtcp://"));
    ASSERT_GE(slot, 0);
    Bytes reply;
    EXPECT_EQ(Exchange(slot, kRead3000x4, reply, 13), 13);
    EXPECT_EQ(reply, kReply3000x4); // with the CRC computed over the PDU that arrived
    ASSERT_EQ(seen.size(), 12u);
    EXPECT_EQ(Bytes(seen.begin() + 2, seen.end()), (Bytes{0, 0, 0, 6, 0x01, 0x03, 0x0B, 0xB8, 0x00, 0x04}));
}

TEST_F(NetworkLine, ModbusTcpDropsRepliesWithAnotherTransactionId) {
    ScriptedTcpPeer peer([&](PeerConnection &c, int) {
        for (int i = 0; i < 2; ++i) {
            const Bytes request = c.Receive(12);
            const std::uint16_t tid = TidOf(request);
            if (i == 0) {
                c.Send(Mbap(kReply3000x4, static_cast<std::uint16_t>(tid + 1))); // not ours: dropped
                continue;
            }
            c.Send(Mbap(kReply3000x4, static_cast<std::uint16_t>(tid - 1))); // the earlier one, late
            c.Send(Mbap(kReply3000x4, tid));
        }
    });
    const int slot = Open(peer.Text("mbtcp://"));
    ASSERT_GE(slot, 0);
    Bytes reply;
    const auto start = Clock::now();
    EXPECT_EQ(Exchange(slot, kRead3000x4, reply, 13, 300), 0); // waited for its own reply to the end
    EXPECT_GE(MillisSince(start), 30 * 13 + 300 - 5);
    EXPECT_EQ(Exchange(slot, kRead3000x4, reply, 13, 300), 13);
    EXPECT_EQ(reply, kReply3000x4);
}

TEST_F(NetworkLine, ALateReplyIsNeverTakenForTheNextRequest) {
    const Bytes other = WithCrc({0x01, 0x03, 0x08, 0, 2, 0, 2, 0, 2, 0, 2});
    ScriptedTcpPeer peer([&](PeerConnection &c, int) {
        const Bytes first = c.Receive(12);
        const Bytes second = c.Receive(12, 3000); // the master gave up on the first
        c.Send(Mbap(kReply3000x4, TidOf(first)));
        c.Send(Mbap(other, TidOf(second)));
    });
    const int slot = Open(peer.Text("mbtcp://"));
    ASSERT_GE(slot, 0);
    Bytes reply;
    EXPECT_EQ(Exchange(slot, kRead3000x4, reply, 13, 100), 0);
    EXPECT_EQ(Exchange(slot, kRead3000x4, reply, 13, 1000), 13);
    EXPECT_EQ(reply, other);
}

TEST_F(NetworkLine, ModbusTcpLengthFieldDecidesWhatTheCoreGets) {
    // A length field two bytes short: the core gets the PDU that arrived (with its CRC), and the rest
    // starts no frame of ours.
    ScriptedTcpPeer peer([&](PeerConnection &c, int index) {
        const Bytes request = c.Receive(12);
        if (index == 0) {
            c.Send(Mbap(kReply3000x4, TidOf(request), 9)); // says 9, sends 11
            const Bytes next = c.Receive(12);
            c.Send(Mbap(kReply3000x4, TidOf(next)));
        } else {
            c.Send(Mbap(kReply3000x4, TidOf(request)));
        }
    });
    const int slot = Open(peer.Text("mbtcp://"));
    ASSERT_GE(slot, 0);
    Bytes reply;
    EXPECT_EQ(Exchange(slot, kRead3000x4, reply, 13, 300), 11);
    EXPECT_EQ(reply, WithCrc(Bytes(kReply3000x4.begin(), kReply3000x4.begin() + 9)));
    // The next request starts afresh at a frame (or on a new connection after an impossible header).
    EXPECT_EQ(Exchange(slot, kRead3000x4, reply, 13, 300), 13);
    EXPECT_EQ(reply, kReply3000x4);
}

TEST_F(NetworkLine, ImpossibleMbapHeaderDropsTheConnectionAndTheNextRequestReconnects) {
    ScriptedTcpPeer peer([&](PeerConnection &c, int index) {
        const Bytes request = c.Receive(12);
        if (index == 0)
            c.Send(Mbap(kReply3000x4, TidOf(request), 300)); // longer than any Modbus frame
        else
            c.Send(Mbap(kReply3000x4, TidOf(request)));
    });
    const int slot = Open(peer.Text("mbtcp://"));
    ASSERT_GE(slot, 0);
    Bytes reply;
    const auto start = Clock::now();
    EXPECT_EQ(Exchange(slot, kRead3000x4, reply, 13, 2000), 0);
    EXPECT_LT(MillisSince(start), 1000); // ended at once
    EXPECT_EQ(Exchange(slot, kRead3000x4, reply, 13, 1000), 13);
    EXPECT_EQ(reply, kReply3000x4);
    EXPECT_EQ(peer.connections(), 2);
}

// What a Modbus TCP line received but did not hand over is named in the exchange's result instead of
// "no reply": the status stays 1.
struct DroppedCase {
    const char *name;
    Bytes (*answer)(const Bytes &request); // what the peer sends for the MBAP request
    const char *text;                      // StatusWithException of the write's result
};

const Bytes kWrite2000 = WithCrc({0x01, 0x06, 0x07, 0xD0, 0x00, 0x01});

class DroppedOnModbusTcp : public NetworkLine, public ::testing::WithParamInterface<DroppedCase> {};

TEST_P(DroppedOnModbusTcp, IsNamedInTheResult) {
    ScriptedTcpPeer peer([&](PeerConnection &c, int index) {
        const Bytes request = c.Receive(12);
        if (index == 0)
            c.Send(GetParam().answer(request));
        c.Receive(12, 1500); // the connection stays open until the exchange has ended
    });
    ModbusLine line;
    line.slot = Open(peer.Text("mbtcp://"));
    ASSERT_GE(line.slot, 0);
    const ExchangeResult r = WriteRegister(line, 1, 2000, 1, 100);
    EXPECT_EQ(r.status, kStatusNoReply);
    EXPECT_EQ(StatusWithException(r), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DroppedOnModbusTcp,
    ::testing::Values(
        DroppedCase{"ARefusedHeader", [](const Bytes &q) { return Mbap(kWrite2000, TidOf(q), 300); },
                    "status 1 (a header that is not Modbus TCP arrived (protocol 0, length 300); 12 bytes "
                    "were dropped and the connection closed)"},
        DroppedCase{"AReplyToAnotherRequest",
                    [](const Bytes &q) { return Mbap(kWrite2000, static_cast<std::uint16_t>(TidOf(q) + 5)); },
                    "status 1 (only a reply to another request arrived (transaction 6, not 1); it was dropped)"},
        DroppedCase{"AReplyStillArrivingAtTheLimit",
                    [](const Bytes &q) {
                        const Bytes whole = Mbap(kWrite2000, TidOf(q));
                        return Bytes(whole.begin(), whole.begin() + 9);
                    },
                    "status 1 (a reply was still arriving at the time limit (9 of 12 bytes))"},
        DroppedCase{"Garbage", [](const Bytes &) { return Bytes{0xde, 0xad, 0x01}; },
                    "status 1 (3 bytes arrived, less than a Modbus TCP header)"}),
    [](const auto &tested) { return std::string(tested.param.name); });

TEST_F(NetworkLine, DamagedRequestIsNotForwarded) {
    std::atomic<int> received{0};
    ScriptedTcpPeer peer(
        [&](PeerConnection &c, int) { received = static_cast<int>(c.Receive(12, 500).size()); });
    const int slot = Open(peer.Text("mbtcp://"));
    ASSERT_GE(slot, 0);
    Bytes bad = kRead3000x4;
    bad.back() ^= 0xFF;
    Bytes reply;
    EXPECT_EQ(Exchange(slot, bad, reply, 13, 100), 0);
    ClosePort(slot);
    ::usleep(600000);
    EXPECT_EQ(received.load(), 0);
}

// --- hang-up: a read ends at once, the next request reconnects once ---

class HangUp : public NetworkLine, public ::testing::WithParamInterface<const char *> {};

TEST_P(HangUp, MidReplyEndsTheReadAtOnceAndTheNextRequestReconnects) {
    const bool mbtcp = std::string(GetParam()) == "mbtcp://";
    ScriptedTcpPeer peer([&](PeerConnection &c, int index) {
        const Bytes request = c.Receive(mbtcp ? 12 : 8);
        const Bytes reply = mbtcp ? Mbap(kReply3000x4, TidOf(request)) : kReply3000x4;
        if (index == 0) {
            c.Send(Bytes(reply.begin(), reply.begin() + 5));
            ::usleep(20000);
            c.Close();
        } else {
            c.Send(reply);
        }
    });
    const int slot = Open(peer.Text(GetParam()));
    ASSERT_GE(slot, 0);
    Bytes reply;
    const auto start = Clock::now();
    const int n = Exchange(slot, kRead3000x4, reply, 13, 2000);
    EXPECT_LT(MillisSince(start), 300); // not 30 x 13 + 2000 ms
    EXPECT_EQ(n, mbtcp ? 0 : 5);        // an incomplete MBAP frame is no reply
    EXPECT_EQ(Exchange(slot, kRead3000x4, reply, 13, 1000), 13);
    EXPECT_EQ(reply, kReply3000x4);
    EXPECT_EQ(peer.connections(), 2);
}

INSTANTIATE_TEST_SUITE_P(Schemes, HangUp, ::testing::Values("tcp://", "mbtcp://"), [](const auto &p) {
    return std::string(p.param).substr(0, p.param[0] == 't' ? 3 : 5);
});

TEST_F(NetworkLine, FailedReconnectFailsTheWriteWithTheMessage) {
    auto peer = std::make_unique<ScriptedTcpPeer>([](PeerConnection &c, int) { c.Close(); });
    const int slot = Open(peer->Text("tcp://"));
    ASSERT_GE(slot, 0);
    peer.reset(); // nobody listens any more
    std::string shown;
    SetWriteErrorNotifier([&](const std::string &text) { shown = text; });
    EXPECT_EQ(WritePort(slot, kRead3000x4.data(), 8), 0);
    EXPECT_EQ(shown, kWriteErrorText);
    Bytes reply(13);
    const auto start = Clock::now();
    EXPECT_EQ(ReadPort(slot, reply.data(), 13, 2000), 0);
    EXPECT_LT(MillisSince(start), 100); // a line that is down answers nothing at once
}

// --- RTU over TCP: the byte interval of TCP keeps a reply split into segments in one read ---

TEST_F(NetworkLine, SplitReplyStaysInOneReadWithinTheTcpByteInterval) {
    ScriptedTcpPeer peer([&](PeerConnection &c, int) {
        c.Receive(8);
        c.Send(Bytes(kReply3000x4.begin(), kReply3000x4.begin() + 6));
        ::usleep(60000); // longer than a serial line's 30 ms, well inside TCP's interval
        c.Send(Bytes(kReply3000x4.begin() + 6, kReply3000x4.end()));
    });
    const int slot = Open(peer.Text("tcp://"));
    ASSERT_GE(slot, 0);
    Bytes reply;
    EXPECT_EQ(Exchange(slot, kRead3000x4, reply, 13), 13);
    EXPECT_EQ(reply, kReply3000x4);
}

TEST_F(NetworkLine, ShortReplyEndsOneTcpByteIntervalAfterItsLastByte) {
    const Bytes exception = WithCrc({0x01, 0x83, 0x02});
    ScriptedTcpPeer peer([&](PeerConnection &c, int) {
        c.Receive(8);
        c.Send(exception);
    });
    const int slot = Open(peer.Text("tcp://"));
    ASSERT_GE(slot, 0);
    Bytes reply;
    const auto start = Clock::now();
    EXPECT_EQ(Exchange(slot, kRead3000x4, reply, 13, 2000), 5);
    const double took = MillisSince(start);
    EXPECT_GE(took, kTcpByteInterval.count() - 5);
    EXPECT_LT(took, kTcpByteInterval.count() + 150);
}

} // namespace
} // namespace vexlor

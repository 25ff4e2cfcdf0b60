// Round trips over network lines on loopback, against libmodbus's masters on the same server:
//   tcp://    the tool's RTU-over-TCP line and libmodbus's RTU master on a TCP socket, both against
//             vexlor-sim --tcp;
//   mbtcp://  the tool's Modbus TCP line and libmodbus's TCP master (modbus_new_tcp), both against
//             vexlor-sim --mbtcp (libmodbus's TCP backend answers).
// A function 03 read of 4 registers each. The simulator serves one client at a time, so the masters
// take turns by blocks (connect, 200 exchanges, close), the order swapping every block, so a change of
// machine load cannot favour either; Google Benchmark's repetitions come first.
//
//   vexlor_bench_network [Google Benchmark flags]
#include "bench/bench_support.h"
#include "bench/io_benchmarks.h"
#include "bench/tool_master.h"
#include "serial/port_table.h"
#include "serial/port_text.h"
#include "tests/support/sim_process.h"

#include <modbus.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using vexlor::test::SimProcess;

constexpr std::uint8_t kSlave = 1;
constexpr std::uint16_t kReadFirst = 3000;
constexpr std::uint16_t kReadCount = 4;

enum class Transport { RtuOverTcp, ModbusTcp };

SimProcess &SimFor(Transport t) {
    static std::map<Transport, std::unique_ptr<SimProcess>> sims;
    auto &sim = sims[t];
    if (!sim)
        sim = std::make_unique<SimProcess>(
            std::vector<std::string>{t == Transport::RtuOverTcp ? "--tcp" : "--mbtcp", "127.0.0.1:0"});
    return *sim;
}

int PortOf(const std::string &bound) {
    return std::stoi(bound.substr(bound.rfind(':') + 1));
}

int OpenOurLine(Transport t) {
    vexlor::ResetPortTable();
    const std::string scheme = t == Transport::RtuOverTcp ? "tcp://" : "mbtcp://";
    return vexlor::OpenPortByText(scheme + SimFor(t).devicePath(), 9600, nullptr);
}

class OurMaster : public vexlor::bench::ToolMaster {
  public:
    explicit OurMaster(Transport t) : ToolMaster(OpenOurLine(t)) {}
    bool Read() { return ReadRegisters(kSlave, kReadFirst, kReadCount); }
};

// libmodbus: its TCP master, or its RTU master handed a connected TCP socket (its RTU backend reads and
// writes whatever descriptor it holds).
class LibmodbusMaster {
  public:
    explicit LibmodbusMaster(Transport t) {
        const int port = PortOf(SimFor(t).devicePath());
        if (t == Transport::ModbusTcp) {
            ctx_ = modbus_new_tcp("127.0.0.1", port);
            if (ctx_ && (modbus_set_slave(ctx_, kSlave) != 0 || modbus_connect(ctx_) != 0))
                Drop();
            return;
        }
        socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<std::uint16_t>(port));
        const int on = 1;
        if (socket_ < 0 || ::connect(socket_, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0)
            return;
        ::setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        ctx_ = modbus_new_rtu("/dev/null", 9600, 'N', 8, 1);
        if (ctx_ && (modbus_set_slave(ctx_, kSlave) != 0 || modbus_set_socket(ctx_, socket_) != 0))
            Drop();
    }
    ~LibmodbusMaster() {
        if (ctx_ && socket_ < 0)
            modbus_close(ctx_);
        Drop();
        if (socket_ >= 0)
            ::close(socket_);
    }
    bool open() const { return ctx_ != nullptr; }
    bool Read() { return modbus_read_registers(ctx_, kReadFirst, kReadCount, regs_) == kReadCount; }

  private:
    void Drop() {
        if (ctx_)
            modbus_free(ctx_);
        ctx_ = nullptr;
    }
    modbus_t *ctx_ = nullptr;
    int socket_ = -1;
    std::uint16_t regs_[kReadCount] = {};
};

template <class Master> void RoundTrip(benchmark::State &state, Transport t) {
    Master master(t);
    vexlor::bench::TimeRoundTrips(state, master.open(), [&master] { return master.Read(); });
}

// The tool's master and libmodbus's on each line, as BM_<line>_Ours and BM_<line>_Libmodbus.
void RegisterRoundTrips() {
    for (const auto &[line, t] : {std::pair{"BM_RtuOverTcp", Transport::RtuOverTcp},
                                  std::pair{"BM_ModbusTcp", Transport::ModbusTcp}}) {
        vexlor::bench::RegisterRoundTrip(std::string(line) + "_Ours", RoundTrip<OurMaster>, t);
        vexlor::bench::RegisterRoundTrip(std::string(line) + "_Libmodbus", RoundTrip<LibmodbusMaster>, t);
    }
}

constexpr int kBlocks = 20;
constexpr int kBlockExchanges = 200;

template <class Master> void TimeBlock(Transport t, std::vector<double> &into, long &failed) {
    Master master(t);
    if (!master.open()) {
        failed += kBlockExchanges;
        return;
    }
    for (int i = 0; i < kBlockExchanges; ++i)
        failed += vexlor::bench::TimeExchange(into, [&master] { return master.Read(); });
}

void PrintAlternation() {
    std::printf(
        "\nBlocks of %d exchanges taking turns, %d blocks each (medians, microseconds; function 03, 4 "
        "registers)\n",
        kBlockExchanges, kBlocks);
    vexlor::bench::PrintAlternationHeading(10, "line");
    for (Transport t : {Transport::RtuOverTcp, Transport::ModbusTcp}) {
        std::vector<double> ours, peer;
        long failed = 0;
        vexlor::bench::TakeTurns(
            kBlocks, [&] { TimeBlock<OurMaster>(t, ours, failed); },
            [&] { TimeBlock<LibmodbusMaster>(t, peer, failed); });
        vexlor::bench::PrintAlternationRow(10, t == Transport::RtuOverTcp ? "tcp://" : "mbtcp://", ours, peer,
                                           failed);
    }
}

} // namespace

int main(int argc, char **argv) {
    RegisterRoundTrips();
    if (!vexlor::bench::RunIoBenchmarks(argc, argv))
        return 2;
    PrintAlternation();
    benchmark::Shutdown();
    return 0;
}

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
#include "modbus/transactions.h"
#include "serial/port_table.h"
#include "serial/port_text.h"
#include "tests/support/sim_process.h"

#include <benchmark/benchmark.h>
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

class OurMaster {
  public:
    explicit OurMaster(Transport t) {
        vexlor::ResetPortTable();
        const std::string scheme = t == Transport::RtuOverTcp ? "tcp://" : "mbtcp://";
        line_.slot = vexlor::OpenPortByText(scheme + SimFor(t).devicePath(), 9600, nullptr);
        line_.echo.sendLine = [this](const std::string &l) { echoBytes_ += l.size(); };
        line_.echo.receiveLine = [this](const std::string &l) { echoBytes_ += l.size(); };
    }
    ~OurMaster() { vexlor::ClosePort(line_.slot); }
    bool open() const { return line_.slot >= 0; }
    bool Read() {
        std::uint8_t sendStatus = 0;
        return vexlor::ReadHoldingRegisters(line_, kSlave, kReadFirst, kReadCount, reply_, sendStatus) ==
               vexlor::kStatusOk;
    }

  private:
    vexlor::ModbusLine line_;
    vexlor::FrameBuffer reply_;
    std::size_t echoBytes_ = 0;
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
    if (!master.open()) {
        state.SkipWithError("the line could not be opened");
        return;
    }
    long failed = 0;
    for (auto _ : state)
        failed += master.Read() ? 0 : 1;
    if (failed > 0)
        state.SkipWithError((std::to_string(failed) + " exchanges failed").c_str());
}

void BM_RtuOverTcp_Ours(benchmark::State &s) {
    RoundTrip<OurMaster>(s, Transport::RtuOverTcp);
}
void BM_RtuOverTcp_Libmodbus(benchmark::State &s) {
    RoundTrip<LibmodbusMaster>(s, Transport::RtuOverTcp);
}
void BM_ModbusTcp_Ours(benchmark::State &s) {
    RoundTrip<OurMaster>(s, Transport::ModbusTcp);
}
void BM_ModbusTcp_Libmodbus(benchmark::State &s) {
    RoundTrip<LibmodbusMaster>(s, Transport::ModbusTcp);
}
BENCHMARK(BM_RtuOverTcp_Ours)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_RtuOverTcp_Libmodbus)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ModbusTcp_Ours)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ModbusTcp_Libmodbus)->Unit(benchmark::kMicrosecond)->UseRealTime();

constexpr int kBlocks = 20;
constexpr int kBlockExchanges = 200;

template <class Master> void TimeBlock(Transport t, std::vector<double> &into, long &failed) {
    Master master(t);
    if (!master.open()) {
        failed += kBlockExchanges;
        return;
    }
    for (int i = 0; i < kBlockExchanges; ++i) {
        const auto start = vexlor::bench::Clock::now();
        failed += master.Read() ? 0 : 1;
        into.push_back(vexlor::bench::MicrosSince(start));
    }
}

void PrintAlternation() {
    std::printf(
        "\nBlocks of %d exchanges taking turns, %d blocks each (medians, microseconds; function 03, 4 "
        "registers)\n",
        kBlockExchanges, kBlocks);
    std::printf("%-10s %10s %10s %8s %10s %10s\n", "line", "ours", "libmodbus", "ratio", "ours p90",
                "lib p90");
    for (Transport t : {Transport::RtuOverTcp, Transport::ModbusTcp}) {
        std::vector<double> ours, peer;
        long failed = 0;
        for (int b = 0; b < kBlocks; ++b) {
            if (b % 2 == 0) {
                TimeBlock<OurMaster>(t, ours, failed);
                TimeBlock<LibmodbusMaster>(t, peer, failed);
            } else {
                TimeBlock<LibmodbusMaster>(t, peer, failed);
                TimeBlock<OurMaster>(t, ours, failed);
            }
        }
        const double mo = vexlor::bench::Median(ours), mp = vexlor::bench::Median(peer);
        std::printf("%-10s %10.1f %10.1f %8.3f %10.1f %10.1f   (goal: ratio <= 1.0)%s\n",
                    t == Transport::RtuOverTcp ? "tcp://" : "mbtcp://", mo, mp, mp > 0 ? mo / mp : 0.0,
                    vexlor::bench::Quantile(ours, 0.9), vexlor::bench::Quantile(peer, 0.9),
                    failed ? (" " + std::to_string(failed) + " exchanges FAILED").c_str() : "");
    }
}

} // namespace

int main(int argc, char **argv) {
    std::vector<char *> args(argv, argv + argc);
    std::string defaults[] = {"--benchmark_repetitions=9", "--benchmark_enable_random_interleaving=true",
                              "--benchmark_report_aggregates_only=true", "--benchmark_min_time=0.3"};
    args.insert(args.begin() + 1,
                {defaults[0].data(), defaults[1].data(), defaults[2].data(), defaults[3].data()});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 2;
    benchmark::RunSpecifiedBenchmarks();
    PrintAlternation();
    benchmark::Shutdown();
    return 0;
}

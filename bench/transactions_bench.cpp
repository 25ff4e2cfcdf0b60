// Round trips of the tool's transactions against libmodbus's master: a function 03 read of 4 registers
// and a function 16 write of 2 registers, both masters on the same pseudo-terminal pair with the same
// slave (the simulator), their repetitions interleaved at random in one run. Unpaced, the figures are
// the cost of the software on both ends; paced at 115200 and 9600 baud, the tool's round trip is set
// against the time the bytes spend on the wire.
//
//   vexlor_bench_transactions [Google Benchmark flags]
#include "bench/bench_support.h"
#include "modbus/register_values.h"
#include "modbus/transactions.h"
#include "serial/port_table.h"
#include "tests/support/sim_process.h"

#include <benchmark/benchmark.h>
#include <modbus.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using vexlor::test::SimProcess;

constexpr int kUnpaced = 0;
constexpr int kOpenBaud = 115200; // the rate both masters set on the unpaced line
constexpr std::uint8_t kSlave = 1;
constexpr std::uint16_t kReadFirst = 3000; // configuration block, 4 registers
constexpr std::uint16_t kReadCount = 4;
constexpr std::uint16_t kWriteFirst = 3038; // run speed: 120.0 rpm, the factory value, so nothing changes
constexpr std::uint32_t kWriteValue = 0x42F00000;
constexpr int kWriteTimeoutMs = 1000;

// Bytes on the wire: request and reply of each exchange.
constexpr int kReadRequestBytes = 8, kReadReplyBytes = 2 * kReadCount + 5;
constexpr int kWriteRequestBytes = 13, kWriteReplyBytes = 8;

int LineBaud(int pacedBaud) {
    return pacedBaud == kUnpaced ? kOpenBaud : pacedBaud;
}

// One simulator per pacing rate, started at first use and kept for the whole run. The unpaced one is
// told the rate the masters set too: the simulator ignores requests that come at another rate.
SimProcess &SimFor(int pacedBaud) {
    static std::map<int, std::unique_ptr<SimProcess>> sims;
    std::unique_ptr<SimProcess> &sim = sims[pacedBaud];
    if (!sim) {
        std::vector<std::string> args = {"--baud", std::to_string(LineBaud(pacedBaud))};
        if (pacedBaud != kUnpaced)
            args.push_back("--pace");
        sim = std::make_unique<SimProcess>(args);
    }
    return *sim;
}

// The tool's side: the port table and the transactions, as the main window uses them. Each run opens
// the port and closes it again, so the two masters never hold the line at the same time.
class OurMaster {
  public:
    explicit OurMaster(int pacedBaud) {
        vexlor::ResetPortTable();
        line_.slot = vexlor::OpenPortPath(SimFor(pacedBaud).devicePath(), LineBaud(pacedBaud), nullptr);
        // The main window always formats both echo lines; so does this sink.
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
    bool Write() {
        vexlor::PutValue32(request_, kWriteValue);
        return vexlor::WriteMultipleRegisters(line_, kSlave, kWriteFirst, request_, kWriteTimeoutMs) ==
               vexlor::kStatusOk;
    }

  private:
    vexlor::ModbusLine line_;
    vexlor::FrameBuffer reply_, request_;
    std::size_t echoBytes_ = 0;
};

// libmodbus's RTU master on the same device, with its default settings.
class LibmodbusMaster {
  public:
    explicit LibmodbusMaster(int pacedBaud) {
        ctx_ = modbus_new_rtu(SimFor(pacedBaud).devicePath().c_str(), LineBaud(pacedBaud), 'N', 8, 1);
        if (ctx_ && (modbus_set_slave(ctx_, kSlave) != 0 || modbus_connect(ctx_) != 0)) {
            modbus_free(ctx_);
            ctx_ = nullptr;
        }
    }
    ~LibmodbusMaster() {
        if (ctx_) {
            modbus_close(ctx_);
            modbus_free(ctx_);
        }
    }
    bool open() const { return ctx_ != nullptr; }

    bool Read() { return modbus_read_registers(ctx_, kReadFirst, kReadCount, regs_) == kReadCount; }
    bool Write() {
        const std::uint16_t words[2] = {static_cast<std::uint16_t>(kWriteValue >> 16),
                                        static_cast<std::uint16_t>(kWriteValue & 0xFFFF)};
        return modbus_write_registers(ctx_, kWriteFirst, 2, words) == 2;
    }

  private:
    modbus_t *ctx_ = nullptr;
    std::uint16_t regs_[kReadCount] = {};
};

enum class Op { Read, Write };

template <class Master> void RoundTrip(benchmark::State &state, Op op) {
    const int pacedBaud = static_cast<int>(state.range(0));
    Master master(pacedBaud);
    if (!master.open()) {
        state.SkipWithError("the line could not be opened");
        return;
    }
    long failed = 0;
    for (auto _ : state)
        failed += (op == Op::Read ? master.Read() : master.Write()) ? 0 : 1;
    if (failed > 0)
        state.SkipWithError((std::to_string(failed) + " exchanges failed").c_str());
}

void BM_Read03_Ours(benchmark::State &s) {
    RoundTrip<OurMaster>(s, Op::Read);
}
void BM_Read03_Libmodbus(benchmark::State &s) {
    RoundTrip<LibmodbusMaster>(s, Op::Read);
}
void BM_Write16_Ours(benchmark::State &s) {
    RoundTrip<OurMaster>(s, Op::Write);
}
void BM_Write16_Libmodbus(benchmark::State &s) {
    RoundTrip<LibmodbusMaster>(s, Op::Write);
}

#define VEXLOR_ROUND_TRIP(fn)                                                                                \
    BENCHMARK(fn)                                                                                            \
        ->ArgName("pace")                                                                                    \
        ->Arg(kUnpaced)                                                                                      \
        ->Arg(115200)                                                                                        \
        ->Arg(9600)                                                                                          \
        ->Unit(benchmark::kMicrosecond)                                                                      \
        ->UseRealTime()
VEXLOR_ROUND_TRIP(BM_Read03_Ours);
VEXLOR_ROUND_TRIP(BM_Read03_Libmodbus);
VEXLOR_ROUND_TRIP(BM_Write16_Ours);
VEXLOR_ROUND_TRIP(BM_Write16_Libmodbus);

// Keeps the median of every benchmark (in microseconds) for the summary.
class MedianReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> medians, cpuMedians;
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" && !run.error_occurred) {
                medians[run.run_name.str()] = run.GetAdjustedRealTime();
                cpuMedians[run.run_name.str()] = run.GetAdjustedCPUTime();
            }
        ConsoleReporter::ReportRuns(runs);
    }
};

std::string Name(const char *fn, int pace) {
    return std::string(fn) + "/pace:" + std::to_string(pace) + "/real_time";
}

void PrintSummary(const std::map<std::string, double> &m, const std::map<std::string, double> &cpu) {
    struct Exchange {
        const char *label, *ours, *peer;
        int requestBytes, replyBytes;
    };
    const Exchange kExchanges[] = {
        {"function 03, 4 registers", "BM_Read03_Ours", "BM_Read03_Libmodbus", kReadRequestBytes,
         kReadReplyBytes},
        {"function 16, 2 registers", "BM_Write16_Ours", "BM_Write16_Libmodbus", kWriteRequestBytes,
         kWriteReplyBytes},
    };
    const auto find = [&m](const std::string &key) {
        const auto it = m.find(key);
        return it == m.end() ? -1.0 : it->second;
    };
    const auto findCpu = [&cpu](const std::string &key) {
        const auto it = cpu.find(key);
        return it == cpu.end() ? -1.0 : it->second;
    };
    std::printf("\nSummary of the repetitions (medians, microseconds; CPU = the master's own CPU time)\n");
    std::printf("%-26s %-9s %10s %10s %8s %10s %10s\n", "exchange", "line", "ours", "libmodbus", "ratio",
                "ours CPU", "lib CPU");
    for (const Exchange &e : kExchanges)
        for (int pace : {kUnpaced, 115200, 9600}) {
            const double ours = find(Name(e.ours, pace)), peer = find(Name(e.peer, pace));
            std::printf("%-26s %-9s %10.1f %10.1f %8.3f %10.1f %10.1f\n", e.label,
                        pace == kUnpaced ? "unpaced" : std::to_string(pace).c_str(), ours, peer,
                        peer > 0 ? ours / peer : 0.0, findCpu(Name(e.ours, pace)),
                        findCpu(Name(e.peer, pace)));
        }
    std::printf("\nOverhead of the tool on a paced line (the simulator paces its reply byte by byte; a\n"
                "pseudo-terminal hands the request over at once, so only the reply spends wire time here)\n");
    std::printf("%-26s %-7s %10s %12s %14s %14s\n", "exchange", "baud", "ours", "reply wire", "overhead",
                "req+reply wire");
    for (const Exchange &e : kExchanges)
        for (int pace : {115200, 9600}) {
            const double ours = find(Name(e.ours, pace));
            const double reply = vexlor::bench::WireMicros(e.replyBytes, pace);
            const double both = vexlor::bench::WireMicros(e.requestBytes + e.replyBytes, pace);
            std::printf("%-26s %-7d %10.1f %12.1f %11.1f us %14.1f   (goal: overhead < 500 us)\n", e.label,
                        pace, ours, reply, ours - reply, both);
        }
}

// Exchange by exchange, the two masters take turns on the unpaced line (the order swaps every round),
// so a change of machine load between repetitions cannot favour either. Both hold the line open: the
// peer opens first, since the tool's open makes the line exclusive for later openers.
constexpr int kAlternationRounds = 4000;

void PrintAlternation(int rounds) {
    LibmodbusMaster peer(kUnpaced);
    OurMaster ours(kUnpaced);
    if (!peer.open() || !ours.open()) {
        std::printf("\nAlternating exchanges: the line could not be opened by both masters\n");
        return;
    }
    std::printf("\nAlternating exchanges on the unpaced line, %d rounds (medians, microseconds)\n", rounds);
    std::printf("%-26s %10s %10s %8s %10s %10s\n", "exchange", "ours", "libmodbus", "ratio", "ours p90",
                "lib p90");
    for (Op op : {Op::Read, Op::Write}) {
        std::vector<double> tOurs, tPeer;
        long failed = 0;
        const auto timeOne = [&](auto &master, std::vector<double> &into) {
            const auto start = vexlor::bench::Clock::now();
            failed += (op == Op::Read ? master.Read() : master.Write()) ? 0 : 1;
            into.push_back(vexlor::bench::MicrosSince(start));
        };
        for (int r = 0; r < rounds; ++r) {
            if (r % 2 == 0) {
                timeOne(ours, tOurs);
                timeOne(peer, tPeer);
            } else {
                timeOne(peer, tPeer);
                timeOne(ours, tOurs);
            }
        }
        const double mo = vexlor::bench::Median(tOurs), mp = vexlor::bench::Median(tPeer);
        std::printf("%-26s %10.1f %10.1f %8.3f %10.1f %10.1f   (goal: ratio <= 1.0)%s\n",
                    op == Op::Read ? "function 03, 4 registers" : "function 16, 2 registers", mo, mp, mo / mp,
                    vexlor::bench::Quantile(tOurs, 0.9), vexlor::bench::Quantile(tPeer, 0.9),
                    failed ? (" " + std::to_string(failed) + " exchanges FAILED").c_str() : "");
    }
}

} // namespace

int main(int argc, char **argv) {
    // Defaults that suit an I/O-bound benchmark; flags given on the command line come later and win.
    std::vector<char *> args(argv, argv + argc);
    std::string defaults[] = {"--benchmark_repetitions=9", "--benchmark_enable_random_interleaving=true",
                              "--benchmark_report_aggregates_only=true", "--benchmark_min_time=0.3"};
    args.insert(args.begin() + 1,
                {defaults[0].data(), defaults[1].data(), defaults[2].data(), defaults[3].data()});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 2;
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintSummary(reporter.medians, reporter.cpuMedians);
    PrintAlternation(kAlternationRounds);
    benchmark::Shutdown();
    return 0;
}

// Round trips of the tool's transactions against libmodbus's master: a function 03 read of 4 registers
// and a function 16 write of 2 registers, both masters on the same pseudo-terminal pair with the same
// slave (the simulator), their repetitions interleaved at random in one run. Unpaced, the figures are
// the cost of the software on both ends; paced at 115200 and 9600 baud, the tool's round trip is set
// against the time the bytes spend on the wire.
//
//   vexlor_bench_transactions [Google Benchmark flags]
#include "bench/bench_support.h"
#include "bench/io_benchmarks.h"
#include "bench/tool_master.h"
#include "serial/port_table.h"
#include "tests/support/sim_process.h"

#include <modbus.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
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
int OpenOurLine(int pacedBaud) {
    vexlor::ResetPortTable();
    return vexlor::OpenPortPath(SimFor(pacedBaud).devicePath(), LineBaud(pacedBaud), nullptr);
}

class OurMaster : public vexlor::bench::ToolMaster {
  public:
    explicit OurMaster(int pacedBaud) : ToolMaster(OpenOurLine(pacedBaud)) {}
    bool Read() { return ReadRegisters(kSlave, kReadFirst, kReadCount); }
    bool Write() { return WriteValue32(kSlave, kWriteFirst, kWriteValue, kWriteTimeoutMs); }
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

template <class Master> bool RunOp(Master &master, Op op) {
    return op == Op::Read ? master.Read() : master.Write();
}

template <class Master> void RoundTrip(benchmark::State &state, Op op) {
    Master master(static_cast<int>(state.range(0)));
    vexlor::bench::TimeRoundTrips(state, master.open(), [&master, op] { return RunOp(master, op); });
}

// The tool's master and libmodbus's for each exchange, as BM_<exchange>_Ours and BM_<exchange>_Libmodbus,
// each unpaced and paced at 115200 and 9600 baud.
void RegisterRoundTrips() {
    for (const auto &[exchange, op] : {std::pair{"BM_Read03", Op::Read}, std::pair{"BM_Write16", Op::Write}})
        for (benchmark::internal::Benchmark *b :
             {vexlor::bench::RegisterRoundTrip(std::string(exchange) + "_Ours", RoundTrip<OurMaster>, op),
              vexlor::bench::RegisterRoundTrip(std::string(exchange) + "_Libmodbus",
                                               RoundTrip<LibmodbusMaster>, op)})
            b->ArgName("pace")->Arg(kUnpaced)->Arg(115200)->Arg(9600);
}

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
    vexlor::bench::PrintAlternationHeading(26, "exchange");
    for (Op op : {Op::Read, Op::Write}) {
        std::vector<double> tOurs, tPeer;
        long failed = 0;
        vexlor::bench::TakeTurns(
            rounds, [&] { failed += vexlor::bench::TimeExchange(tOurs, [&] { return RunOp(ours, op); }); },
            [&] { failed += vexlor::bench::TimeExchange(tPeer, [&] { return RunOp(peer, op); }); });
        vexlor::bench::PrintAlternationRow(
            26, op == Op::Read ? "function 03, 4 registers" : "function 16, 2 registers", tOurs, tPeer,
            failed);
    }
}

} // namespace

int main(int argc, char **argv) {
    RegisterRoundTrips();
    MedianReporter reporter;
    if (!vexlor::bench::RunIoBenchmarks(argc, argv, &reporter))
        return 2;
    PrintSummary(reporter.medians, reporter.cpuMedians);
    PrintAlternation(kAlternationRounds);
    benchmark::Shutdown();
    return 0;
}

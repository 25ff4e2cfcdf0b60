// vexlorctl scan: looks for drives on the line by reading the configuration block (3000, 4 registers)
// at each baud rate and slave address, and lists what answered.
#include "cli/cli_context.h"
#include "cli/line_list.h"
#include "cli/progress_bar.h"
#include "cli/scan_probe.h"
#include "cli/slave_address.h"
#include "cli/slave_list.h"
#include "cli/strict_option.h"
#include "drive/parameter_codec.h"
#include "modbus/frame_summary.h"

#include <CLI/CLI.hpp>

#include <cstdio>

namespace vexlor::cli {
namespace {

constexpr const char *kDriveBaudRates = "2400,4800,9600,19200,38400";
constexpr const char *kAllSlaves = "1-247";

struct Answer {
    int baud;
    int address;
    Probe probe;
};

void PrintAnswers(const std::vector<Answer> &answers) {
    std::printf("%-8s %-8s %-12s %-10s %s\n", "BAUD", "ADDRESS", "SUBDIVISION", "DRIVE BAUD", "NOTE");
    for (const Answer &a : answers) {
        if (a.probe.result == ProbeResult::kDrive) {
            std::printf("%-8d %-8d %-12s %s\n", a.baud, a.address, IndexerText(a.probe.words[1]).c_str(),
                        DriveBaudText(a.probe.words[3]).c_str());
        } else {
            char code[8];
            std::snprintf(code, sizeof code, "%02x", static_cast<unsigned>(a.probe.exceptionCode));
            std::printf("%-8d %-8d %-12s %-10s exception %s (%s)\n", a.baud, a.address, "-", "-", code,
                        ExceptionCodeMeaning(a.probe.exceptionCode));
        }
    }
}

void RunScan(CliContext &ctx, const ScanArgs &a) {
    if (IsLineListText(ctx.options.port)) {
        ctx.Fail(kExitUsage, "scan searches one line: give --port one line");
        return;
    }
    std::string error;
    const std::string baudText = !a.bauds.empty()        ? a.bauds
                                 : ctx.options.baudGiven ? std::to_string(ctx.options.baud)
                                                         : kDriveBaudRates;
    const auto bauds = ParseNumberList(baudText, 50, 4000000, false, error);
    if (!bauds) {
        ctx.Fail(kExitUsage, "--baud: " + error);
        return;
    }
    const std::string slaveText = !a.slaves.empty()        ? a.slaves
                                  : ctx.options.slaveGiven ? ctx.options.slave
                                                           : kAllSlaves;
    const auto slaves = ParseSlaveAddresses(slaveText, AddressRule{false, ctx.options.anyAddress}, error);
    if (!slaves) {
        ctx.Fail(kExitUsage, "--slave: " + error);
        return;
    }
    std::vector<Answer> answers;
    int garbled = 0;
    const int total = static_cast<int>(bauds->size() * slaves->size());
    int done = 0;
    ProgressBar bar(total);
    for (const std::int64_t baud : *bauds) {
        if (!ctx.OpenLine(static_cast<int>(baud))) // each rate on a freshly opened port
            return;
        for (const std::uint8_t slave : *slaves) {
            bar.Show(done, std::to_string(baud) + " bit/s, address " + std::to_string(slave) + ", " +
                               std::to_string(answers.size()) + " found");
            const Probe probe =
                ProbeConfiguration(ctx.line().slot, slave, a.timeoutMs > 0 ? a.timeoutMs : 100);
            ++done;
            if (probe.result == ProbeResult::kNotSent) {
                bar.Clear();
                ctx.Fail(kExitDriveFailed, "the probe could not be sent on " + ctx.options.port);
                ctx.Disconnect();
                return;
            }
            if (probe.result == ProbeResult::kDrive || probe.result == ProbeResult::kException)
                answers.push_back({static_cast<int>(baud), slave, probe});
            garbled += probe.result == ProbeResult::kGarbled;
        }
        ctx.Disconnect();
    }
    bar.Clear();
    if (garbled > 0)
        std::printf("%d probes got bytes that were no good reply (another speed, noise or a second "
                    "master?)\n",
                    garbled);
    if (answers.empty()) {
        ctx.Fail(kExitDriveFailed, "no drive answered (" + std::to_string(total) + " probes)");
        return;
    }
    PrintAnswers(answers);
}

} // namespace

void AddScanCommand(CLI::App &app, CliContext &ctx, ScanArgs &a) {
    auto *cmd = app.add_subcommand("scan", "Look for drives: read 3000-3003 at each baud rate and address");
    cmd->add_option("--baud", a.bauds,
                    std::string("baud rates to try, e.g. 9600,19200 (default ") + kDriveBaudRates +
                        ", or the global --baud)");
    cmd->add_option("--slave", a.slaves,
                    std::string("addresses to try, e.g. 1-8,12 (default ") + kAllSlaves +
                        ", or the global --slave)");
    AddStrictIntOption(*cmd, "--timeout", a.timeoutMs, 1, 10000,
                       "reply time-out per probe in ms; a silent address costs about this + 30 ms")
        ->type_name("MS");
    cmd->callback([&ctx, &a] { RunScan(ctx, a); });
}

} // namespace vexlor::cli

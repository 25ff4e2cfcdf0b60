// vexlorctl scan: looks for drives on the line by reading the configuration block (3000, 4 registers)
// at each baud rate and slave address, and lists what answered.
#include "cli/cli_context.h"
#include "cli/interrupt.h"
#include "cli/progress_bar.h"
#include "cli/row_output.h"
#include "cli/run_output.h"
#include "cli/strict_option.h"
#include "commission/drive_run.h"
#include "commission/scan_probe.h"
#include "commission/slave_address.h"
#include "commission/strict_number.h"
#include "drive/parameter_codec.h"
#include "modbus/frame_summary.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace vexlor::cli {
namespace {

constexpr const char *kDriveBaudRates = "2400,4800,9600,19200,38400";
constexpr const char *kAllSlaves = "1-247";

struct Answer {
    int baud;
    int address;
    Probe probe;
};

// What the operator should know about an answer: a baud register that differs from the rate the drive
// answered at (it will talk at the other rate after its next start), a subdivision outside the list
// the save accepts, or the exception the drive answered with.
std::string NoteOf(const Answer &a) {
    if (a.probe.result == ProbeResult::kException) {
        char code[8];
        std::snprintf(code, sizeof code, "%02x", static_cast<unsigned>(a.probe.exceptionCode));
        return std::string("exception ") + code + " (" + ExceptionCodeMeaning(a.probe.exceptionCode) + ")";
    }
    std::string note;
    const std::uint16_t driveBaud = a.probe.words[3];
    if (driveBaud != static_cast<std::uint16_t>(a.baud))
        note = "baud register says " + Unsigned16Text(driveBaud) + ", answered at " + std::to_string(a.baud);
    if (!IsAcceptedIndexer(a.probe.words[1]))
        note += (note.empty() ? "" : "; ") + std::string("subdivision ") + Unsigned16Text(a.probe.words[1]) +
                " is not one of 1 2 4 8 16 32 64 128";
    return note;
}

std::string StrFormatRow(int baud, int address, const std::string &subdivision, const std::string &driveBaud,
                         const std::string &note) {
    char line[256];
    std::snprintf(line, sizeof line, "%-8d %-8d %-12s %-10s %s", baud, address, subdivision.c_str(),
                  driveBaud.c_str(), note.c_str());
    std::string text = line;
    while (!text.empty() && text.back() == ' ')
        text.pop_back(); // no trailing blanks when there is no note
    return text + "\n";
}

void PrintHeader() {
    std::printf("%-8s %-8s %-12s %-10s %s\n", "BAUD", "ADDRESS", "SUBDIVISION", "DRIVE BAUD", "NOTE");
}

void PrintAnswer(const Answer &a) {
    const bool drive = a.probe.result == ProbeResult::kDrive;
    const std::string line = StrFormatRow(a.baud, a.address, drive ? Unsigned16Text(a.probe.words[1]) : "-",
                                          drive ? Unsigned16Text(a.probe.words[3]) : "-", NoteOf(a));
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
}

// The machine rows of the answers: a drive's subdivision and baud register, null for an exception.
Rows RowsOf(const std::vector<Answer> &answers) {
    Rows rows{{"baud", "address", "subdivision", "driveBaud", "note"}, {}};
    for (const Answer &a : answers) {
        const bool drive = a.probe.result == ProbeResult::kDrive;
        rows.Add({a.baud, a.address, drive ? nlohmann::json(a.probe.words[1]) : nlohmann::json(),
                  drive ? nlohmann::json(a.probe.words[3]) : nlohmann::json(), NoteOf(a)});
    }
    return rows;
}

// The rates and addresses a scan probes, from its own options, the global ones, or the defaults.
struct ScanPlan {
    std::vector<std::int64_t> bauds;
    std::vector<std::uint8_t> slaves;
};

std::optional<ScanPlan> PlanOf(CliContext &ctx, const ScanArgs &a) {
    std::string error;
    const std::string baudText = !a.bauds.empty()        ? a.bauds
                                 : ctx.options.baudGiven ? std::to_string(ctx.options.baud)
                                                         : kDriveBaudRates;
    const auto bauds = ParseNumberList(baudText, 50, 4000000, false, error);
    if (!bauds) {
        ctx.Fail(kExitUsage, "--baud: " + error);
        return std::nullopt;
    }
    if (a.timeoutMs > 0) {
        // The slowest rate of the scan needs the longest wait.
        const std::int64_t slowest = *std::min_element(bauds->begin(), bauds->end());
        if (const int least = ProbeMinimumMs(static_cast<int>(slowest)); a.timeoutMs < least) {
            ctx.Fail(kExitUsage, "--timeout: " + std::to_string(a.timeoutMs) +
                                     " ms cannot catch a reply at " + std::to_string(slowest) +
                                     " bit/s (the request, the frame gap and the first reply byte take " +
                                     std::to_string(least) + " ms); give at least " + std::to_string(least));
            return std::nullopt;
        }
    }
    const std::string slaveText = !a.slaves.empty()        ? a.slaves
                                  : ctx.options.slaveGiven ? ctx.options.slave
                                                           : kAllSlaves;
    const auto slaves = ParseSlaveAddresses(slaveText, AddressRule{false, ctx.options.anyAddress}, error);
    if (!slaves) {
        ctx.Fail(kExitUsage, "--slave: " + error);
        return std::nullopt;
    }
    return ScanPlan{*bauds, *slaves};
}

// The probes of plan on the session's line, each rate freshly opened.
void ScanLine(DriveSession &ctx, const ScanPlan *plan, const ScanArgs &a) {
    ScopedInterruptFlag interrupt;
    const bool machine = IsMachineFormat(ctx.options.format); // the rows at the end, not as found
    std::vector<Answer> answers;
    int garbled = 0;
    const int total = static_cast<int>(plan->bauds.size() * plan->slaves.size());
    int done = 0;
    ProgressBar bar(total);
    for (const std::int64_t baud : plan->bauds) {
        if (ScopedInterruptFlag::Signal() ||
            !ctx.OpenLine(static_cast<int>(baud))) // each rate freshly opened
            break;
        const int firstByteMs = a.timeoutMs > 0 ? a.timeoutMs : ProbeFirstByteMs(static_cast<int>(baud));
        for (const std::uint8_t slave : plan->slaves) {
            if (ScopedInterruptFlag::Signal())
                break;
            bar.Show(done, std::to_string(baud) + " bit/s, address " + std::to_string(slave) + ", " +
                               std::to_string(answers.size()) + " found");
            const Probe probe = ProbeConfiguration(ctx.line().slot, slave, firstByteMs);
            ++done;
            if (probe.result == ProbeResult::kNotSent) {
                bar.Clear();
                ctx.Fail(kExitDriveFailed, "the probe could not be sent on " + ctx.options.port);
                ctx.Disconnect();
                return;
            }
            if (probe.result == ProbeResult::kDrive || probe.result == ProbeResult::kException) {
                answers.push_back({static_cast<int>(baud), slave, probe});
                bar.Clear();
                if (!machine && answers.size() == 1)
                    PrintHeader();
                if (!machine)
                    PrintAnswer(answers.back()); // each drive as it is found
            }
            garbled += probe.result == ProbeResult::kGarbled;
        }
        ctx.Disconnect();
    }
    bar.Clear();
    if (machine)
        PrintRows(ctx.out(), ctx.options.format, RowsOf(answers)); // what was found, also when interrupted
    if (const int signal = ScopedInterruptFlag::Signal(); signal && machine) {
        ctx.err() << "interrupted after " << done << " of " << total << " probes" << std::endl;
        ctx.SetExitCode(InterruptExitCode(signal));
        return;
    }
    if (const int signal = ScopedInterruptFlag::Signal()) {
        std::printf("\ninterrupted after %d of %d probes; found so far:\n", done, total);
        PrintHeader();
        for (const Answer &answer : answers)
            PrintAnswer(answer);
        ctx.SetExitCode(InterruptExitCode(signal));
        return;
    }
    if (ctx.exitCode() != kExitOk)
        return; // a line that did not open has said why
    if (garbled > 0)
        ctx.talk() << garbled
                   << " probes got bytes that were no good reply (another speed, noise or a second master?)"
                   << std::endl;
    if (answers.empty())
        ctx.Fail(kExitDriveFailed, "no drive answered (" + std::to_string(total) +
                                       " probes): check the drive's power and the wiring (A and B swapped?), "
                                       "or widen the rates (--baud) and addresses (--slave) tried");
}

void RunScan(CliContext &ctx, const ScanArgs &a) {
    if (IsLineListText(ctx.options.port)) {
        ctx.Fail(kExitUsage, "scan searches one line: give --port one line");
        return;
    }
    const std::optional<ScanPlan> plan = PlanOf(ctx, a);
    if (plan)
        ctx.OnTheLine([&](DriveSession &line) { ScanLine(line, &*plan, a); });
}

} // namespace

void AddScanCommand(CLI::App &app, CliContext &ctx, ScanArgs &a) {
    auto *cmd = app.add_subcommand("scan", "Look for drives: read 3000-3003 at each baud rate and address");
    cmd->add_option("-b,--baud", a.bauds,
                    std::string("baud rates to try, e.g. 9600,19200 (default ") + kDriveBaudRates +
                        ", or the global --baud)")
        ->type_name("RATES");
    cmd->add_option("-s,--slave", a.slaves,
                    std::string("addresses to try, e.g. 1-8,12 (default ") + kAllSlaves +
                        ", or the global --slave)")
        ->type_name("ADDRESSES");
    AddStrictIntOption(
        *cmd, "--timeout", a.timeoutMs, 1, 10000,
        "wait for the first reply byte per probe in ms, at least the wire time at the slowest "
        "rate (14 ms at 9600); a silent address costs this (default: the wire time at the rate "
        "plus 20 ms, 34 ms at 9600)")
        ->type_name("MS");
    cmd->footer("The environment's VEXLOR_BAUD and VEXLOR_SLAVE do not narrow a scan; its --baud and "
                "--slave do.\n"
                "Examples:\n"
                "  vexlorctl -p COM3 scan\n"
                "  vexlorctl -p /dev/ttyUSB0 scan --baud 9600,19200 --slave 1-16");
    cmd->callback([&ctx, &a] { RunScan(ctx, a); });
}

} // namespace vexlor::cli

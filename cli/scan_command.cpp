// vexlorctl scan: looks for drives on the line by reading the configuration block (3000, 4 registers)
// at each baud rate and slave address, and lists what answered.
#include "cli/cli_context.h"
#include "cli/interrupt.h"
#include "cli/progress_bar.h"
#include "cli/row_output.h"
#include "cli/run_output.h"
#include "cli/strict_option.h"
#include "commission/drive_run.h"
#include "commission/line_scan.h"
#include "commission/slave_address.h"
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

// The defaults of a scan as the help names them: "2400,4800,9600,19200,38400" and "1-247".
std::string DefaultRatesText() {
    std::string text;
    for (const int baud : kScanBaudRates)
        text += (text.empty() ? "" : ",") + std::to_string(baud);
    return text;
}

std::string DefaultSlavesText() {
    return std::to_string(kFirstDriveAddress) + "-" + std::to_string(kLastDriveAddress);
}

// What the operator should know about an answer (NoteOf): a baud register that differs from the rate
// the drive answered at (it will talk at the other rate after its next start), a subdivision outside
// the list the save accepts, or the exception the drive answered with.
std::string NoteText(const ScanAnswer &a) {
    const ScanNote facts = NoteOf(a);
    if (facts.exception) {
        char code[8];
        std::snprintf(code, sizeof code, "%02x", static_cast<unsigned>(a.probe.exceptionCode));
        return std::string("exception ") + code + " (" + ExceptionCodeMeaning(a.probe.exceptionCode) + ")";
    }
    std::string note;
    if (facts.baudDiffers)
        note = "baud register says " + Unsigned16Text(a.probe.words[3]) + ", answered at " +
               std::to_string(a.baud);
    if (facts.subdivisionRefused)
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

void PrintAnswer(const ScanAnswer &a) {
    const bool drive = a.probe.result == ProbeResult::kDrive;
    const std::string line = StrFormatRow(a.baud, a.address, drive ? Unsigned16Text(a.probe.words[1]) : "-",
                                          drive ? Unsigned16Text(a.probe.words[3]) : "-", NoteText(a));
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
}

// The machine rows of the answers: a drive's subdivision and baud register, null for an exception.
Rows RowsOf(const std::vector<ScanAnswer> &answers) {
    Rows rows{{"baud", "address", "subdivision", "driveBaud", "note"}, {}};
    for (const ScanAnswer &a : answers) {
        const bool drive = a.probe.result == ProbeResult::kDrive;
        rows.Add({a.baud, a.address, drive ? nlohmann::json(a.probe.words[1]) : nlohmann::json(),
                  drive ? nlohmann::json(a.probe.words[3]) : nlohmann::json(), NoteText(a)});
    }
    return rows;
}

// The rates and addresses a scan probes, from its own options, the global ones, or the defaults.
std::optional<ScanPlan> PlanOf(CliContext &ctx, const ScanArgs &a) {
    std::optional<std::string> rates;
    if (!a.bauds.empty() || ctx.options.baudGiven)
        rates = !a.bauds.empty() ? a.bauds : std::to_string(ctx.options.baud);
    std::optional<std::string> slaves;
    if (!a.slaves.empty() || ctx.options.slaveGiven)
        slaves = !a.slaves.empty() ? a.slaves : ctx.options.slave;
    ScanPlanRefusal refusal;
    std::optional<ScanPlan> plan =
        ParseScanPlan(rates, slaves, a.timeoutMs, AddressRule{false, ctx.options.anyAddress}, refusal);
    if (plan)
        return plan;
    switch (refusal.fault) {
    case ScanPlanFault::kRates:
        ctx.Fail(kExitUsage, "--baud: " + refusal.error);
        break;
    case ScanPlanFault::kTimeout:
        ctx.Fail(kExitUsage, "--timeout: " + std::to_string(a.timeoutMs) + " ms cannot catch a reply at " +
                                 std::to_string(refusal.tooShort.baud) +
                                 " bit/s (the request, the frame gap and the first reply byte take " +
                                 std::to_string(refusal.tooShort.leastMs) + " ms); give at least " +
                                 std::to_string(refusal.tooShort.leastMs));
        break;
    case ScanPlanFault::kAddresses:
        ctx.Fail(kExitUsage, "--slave: " + refusal.error);
        break;
    }
    return std::nullopt;
}

// The scan's line through the session: each rate opened afresh, a failure said by the session.
class SessionLine : public ScanLineAccess {
  public:
    explicit SessionLine(DriveSession &session) : session_(session) {}
    int Open(int baud) override { return session_.OpenLine(baud) ? session_.line().slot : -1; }
    void Close() override { session_.Disconnect(); }

  private:
    DriveSession &session_;
};

// The progress bar, the stop at a signal, and each drive printed as it is found.
class ShellWatcher : public ScanWatcher {
  public:
    ShellWatcher(int total, bool machine) : bar_(total), machine_(machine) {}
    bool StopBeforeRate(int) override { return ScopedInterruptFlag::Signal() != 0; }
    bool BeforeProbe(const ScanProgress &p) override {
        if (ScopedInterruptFlag::Signal())
            return false;
        bar_.Show(p.done, std::to_string(p.baud) + " bit/s, address " + std::to_string(p.address) + ", " +
                              std::to_string(p.found) + " found");
        return true;
    }
    void Found(const ScanAnswer &answer) override {
        bar_.Clear();
        if (machine_)
            return; // the rows at the end, not as found
        if (!headed_)
            PrintHeader();
        headed_ = true;
        PrintAnswer(answer);
    }
    void ClearBar() { bar_.Clear(); }

  private:
    ProgressBar bar_;
    bool machine_;
    bool headed_ = false;
};

// The probes of plan on the session's line, each rate freshly opened.
void ScanSessionLine(DriveSession &ctx, const ScanPlan *plan) {
    ScopedInterruptFlag interrupt;
    const bool machine = IsMachineFormat(ctx.options.format);
    SessionLine line(ctx);
    ShellWatcher watcher(static_cast<int>(plan->bauds.size() * plan->slaves.size()), machine);
    const ScanOutcome outcome = ScanLine(*plan, line, watcher);
    watcher.ClearBar();
    if (outcome.end == ScanEnd::kProbeNotSent) {
        ctx.Fail(kExitDriveFailed, "the probe could not be sent on " + ctx.options.port);
        return;
    }
    if (machine)
        PrintRows(ctx.out(), ctx.options.format, RowsOf(outcome.answers)); // also when interrupted
    if (const int signal = ScopedInterruptFlag::Signal(); signal && machine) {
        ctx.err() << "interrupted after " << outcome.done << " of " << outcome.total << " probes"
                  << std::endl;
        ctx.SetExitCode(InterruptExitCode(signal));
        return;
    }
    if (const int signal = ScopedInterruptFlag::Signal()) {
        std::printf("\ninterrupted after %d of %d probes; found so far:\n", outcome.done, outcome.total);
        PrintHeader();
        for (const ScanAnswer &answer : outcome.answers)
            PrintAnswer(answer);
        ctx.SetExitCode(InterruptExitCode(signal));
        return;
    }
    if (ctx.exitCode() != kExitOk)
        return; // a line that did not open has said why
    if (outcome.garbled > 0)
        ctx.talk() << outcome.garbled
                   << " probes got bytes that were no good reply (another speed, noise or a second master?)"
                   << std::endl;
    if (outcome.answers.empty())
        ctx.Fail(kExitDriveFailed, "no drive answered (" + std::to_string(outcome.total) +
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
        ctx.OnTheLine([&](DriveSession &line) { ScanSessionLine(line, &*plan); });
}

} // namespace

void AddScanCommand(CLI::App &app, CliContext &ctx, ScanArgs &a) {
    auto *cmd = app.add_subcommand("scan", "Look for drives: read 3000-3003 at each baud rate and address");
    cmd->add_option("-b,--baud", a.bauds,
                    std::string("baud rates to try, e.g. 9600,19200 (default ") + DefaultRatesText() +
                        ", or the global --baud)")
        ->type_name("RATES");
    cmd->add_option("-s,--slave", a.slaves,
                    std::string("addresses to try, e.g. 1-8,12 (default ") + DefaultSlavesText() +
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

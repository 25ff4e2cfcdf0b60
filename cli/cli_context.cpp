#include "cli/cli_context.h"
#include "cli/run_output.h"

#include "cli/line_list.h"
#include "cli/row_output.h"
#include "cli/traffic_log.h"
#include "commission/slave_address.h"
#include "commission/slave_list.h"
#include "common/text_number.h"
#include "modbus/drive_exception.h"
#include "modbus/transaction_status.h"
#include "serial/network_backend.h"
#include "serial/port_open_report.h"
#include "serial/port_table.h"
#include "serial/port_text.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>

namespace vexlor::cli {

namespace {
thread_local CliContext *t_lineContext = nullptr; // set by LineRunner on a line's thread
} // namespace

CliContext::CliContext(GlobalOptions &o) : options(o) {
    ResetPortTable();
    SetWriteErrorNotifier([this](const std::string &text) {
        Here().writeFailed_ = true;
        Err() << text << '\n';
    });
}

CliContext::CliContext(GlobalOptions &lineOptions, CliContext &parent)
    : options(lineOptions), parent_(&parent) {}

CliContext *CliContext::LineHere() const {
    return t_lineContext && t_lineContext->parent_ == this ? t_lineContext : nullptr;
}

void SetLineContextOfThisThread(CliContext *line) {
    t_lineContext = line;
}

int CliContext::exitCode() const {
    return LineHere() ? LineHere()->exitCode_ : exitCode_;
}

void CliContext::SetExitCode(int code) {
    Here().exitCode_ = code;
}

const ModbusLine &CliContext::line() const {
    return LineHere() ? LineHere()->line_ : line_;
}

std::uint8_t CliContext::slave() const {
    return LineHere() ? LineHere()->slave_ : slave_;
}

const std::string &CliContext::port() const {
    return LineHere() ? LineHere()->options.port : options.port;
}

bool CliContext::manySlaves() const {
    return LineHere() ? LineHere()->manySlaves_ : manySlaves_;
}

bool CliContext::broadcasting() const {
    return slave() == 0;
}

void CliContext::Note(const std::string &text) {
    Here().note_ = text;
}

CliContext::~CliContext() {
    Disconnect();
    if (parent_)
        return; // the traffic log is the parent's
    if (log_) {
        SetLineBackend(nullptr);
        log_.reset();
    }
}

bool CliContext::InstallLog() {
    if (parent_ || options.log.empty() || log_)
        return true;
    auto log = std::make_unique<TrafficLog>(CurrentLineBackend());
    std::string error;
    if (!log->OpenFile(options.log, error)) {
        Fail(kExitUsage, error);
        return false;
    }
    log_ = std::move(log);
    SetLineBackend(log_.get());
    return true;
}

bool CliContext::OpenLine(int baud) {
    if (CliContext *line = LineHere())
        return line->OpenLine(baud);
    if (options.port.empty()) {
        Fail(kExitUsage, "no port given: use --port COMn or --port /dev/...");
        return false;
    }
    if (line_.slot >= 0) {
        ClosePort(line_.slot);
        line_.slot = -1;
    }
    if (!InstallLog())
        return false;
    SetNetworkConnectTimeout(std::chrono::milliseconds(options.connectTimeoutMs));
    std::string textError;
    const std::optional<PortTextTarget> target = ParsePortText(options.port, &textError);
    PortOpenResult opened;
    opened.report.reason = PortOpenReason::kNoSuchPort;
    opened.report.detail = textError;
    if (target)
        opened = vexlor::OpenLine(*target, baud, nullptr);
    const int slot = opened.slot;
    const PortOpenReport &report = opened.report;
    if (slot < 0) {
        const std::string reason = PortOpenFailureText(report);
        Fail(kExitDriveFailed,
             "Port open failed! (" + options.port + ")" + (reason.empty() ? "" : ": " + reason));
        return false;
    }
    if (report.speedRefused) { // the window goes on at the old speed; a script asked for this one
        ClosePort(slot);
        Fail(kExitUsage,
             "--baud: the line " + options.port + " does not take " + std::to_string(baud) + " bit/s");
        return false;
    }
    if (options.verbose)
        Err() << "line " << options.port << " (" << options.portSource << ") at " << baud << " bit/s ("
              << (options.baudSource.empty() ? "default" : options.baudSource) << "), slave " << options.slave
              << " ("
              << (options.slaveGiven || options.slaveSource != "--slave" ? options.slaveSource : "default")
              << ")" << std::endl;
    line_.slot = slot;
    line_.dropForeignReplies = true; // a late reply of another drive or request is no answer
    if (options.trace) {
        line_.echo.sendLine = [](const std::string &l) { Err() << l << std::endl; };
        line_.echo.receiveLine = [](const std::string &l) { Err() << l << std::endl; };
    }
    return true;
}

bool CliContext::Connect() {
    if (CliContext *line = LineHere())
        return line->Connect();
    if (holdLine_ && line_.slot >= 0)
        return true;
    return OpenLine(options.baud);
}

void CliContext::Disconnect() {
    if (CliContext *line = LineHere())
        return line->Disconnect();
    if (holdLine_)
        return;
    if (line_.slot >= 0)
        ClosePort(line_.slot);
    line_.slot = -1;
}

void CliContext::ForEachSlave(const std::function<void()> &command, Broadcast broadcast) {
    std::string error;
    const auto addresses =
        ParseSlaveAddresses(options.slave, AddressRule{options.broadcast, options.anyAddress}, error);
    if (!addresses) {
        Fail(kExitUsage, options.slaveSource + ": " + error);
        return;
    }
    if ((*addresses)[0] == kBroadcastAddress && broadcast == Broadcast::kRefused) {
        Fail(kExitUsage,
             "--slave 0: this command needs an answer from the drive, and no drive answers the "
             "broadcast (only raw write, write16, write32, home, stop, position, forward, reverse "
             "and speed can be broadcast)");
        return;
    }
    if (IsLineListText(options.port)) {
        runs_ = LineRunner(*this).Run(*addresses, command);
        FinishList();
        return;
    }
    if (addresses->size() == 1) {
        slave_ = (*addresses)[0];
        writeFailed_ = false;
        command();
        return;
    }
    if (!Connect())
        return;
    holdLine_ = true;
    manySlaves_ = true;
    runs_.clear();
    for (const std::uint8_t address : *addresses) {
        (IsMachineFormat(options.format) ? Talk() : Out())
            << "--- slave " << static_cast<int>(address) << " ---" << std::endl;
        RunForSlave(address, command);
    }
    holdLine_ = false;
    manySlaves_ = false;
    Disconnect();
    FinishList();
}

void CliContext::RunForSlave(std::uint8_t address, const std::function<void()> &command) {
    slave_ = address;
    writeFailed_ = false;
    exitCode_ = kExitOk;
    firstError_.clear();
    note_.clear();
    command();
    runs_.push_back({parent_ ? options.port : std::string(), address, exitCode_,
                     exitCode_ == kExitOk || firstError_.empty() ? note_ : firstError_});
}

void CliContext::FinishList() {
    exitCode_ = kExitOk;
    for (const SlaveRun &run : runs_)
        if (run.exitCode == kExitUsage || (run.exitCode != kExitOk && exitCode_ == kExitOk))
            exitCode_ = run.exitCode;
    PrintSlaveTable();
}

void CliContext::ReportBroadcast() {
    if (CliContext *line = LineHere())
        return line->ReportBroadcast();
    if (writeFailed_) {
        Fail(kExitDriveFailed, "the broadcast could not be sent on " + options.port);
        return;
    }
    Talk() << "sent to every drive, no reply expected" << std::endl;
    Note("broadcast sent");
}

void CliContext::PrintSlaveTable() const {
    if (IsMachineFormat(options.format)) {
        const bool lines =
            std::any_of(runs_.begin(), runs_.end(), [](const SlaveRun &r) { return !r.line.empty(); });
        Rows rows{lines ? std::vector<std::string>{"line", "slave", "result", "message"}
                        : std::vector<std::string>{"slave", "result", "message"},
                  {}};
        for (const SlaveRun &run : runs_) {
            std::vector<nlohmann::json> row{run.address, run.exitCode == kExitOk ? "ok" : "failed",
                                            run.message};
            if (lines)
                row.insert(row.begin(), run.line);
            rows.Add(std::move(row));
        }
        PrintRows(Out(), options.format, rows);
        return;
    }
    int failed = 0;
    // Lines in parallel add the LINE column, as wide as the longest line's text.
    std::size_t width = 0;
    for (const SlaveRun &run : runs_)
        width = std::max(width, run.line.size());
    const int lineWidth = width ? static_cast<int>(std::max<std::size_t>(width, 4)) + 1 : 0;
    OutPrintf("\n%-*s%-8s %-7s %s\n", lineWidth, width ? "LINE" : "", "ADDRESS", "RESULT", "MESSAGE");
    for (const SlaveRun &run : runs_) {
        failed += run.exitCode != kExitOk;
        OutPrintf("%-*s%-8d %-7s %s\n", lineWidth, run.line.c_str(), run.address,
                  run.exitCode == kExitOk ? "ok" : "failed", run.message.c_str());
    }
    OutPrintf("%d of %zu drives failed\n", failed, runs_.size());
    std::fflush(stdout);
}

int CliContext::Finish() {
    if (log_) {
        if (const std::string error = log_->FlushAndCheck(); !error.empty())
            Fail(kExitDriveFailed, error);
    }
    errno = 0;
    std::cout.flush();
    const bool flushed = std::fflush(stdout) == 0;
    if (!flushed || std::ferror(stdout) || !std::cout) {
        const int error = errno;
        Fail(kExitDriveFailed,
             std::string("cannot write standard output: ") + (error ? std::strerror(error) : "write error"));
    }
    return exitCode_;
}

void CliContext::Fail(int code, const std::string &what) {
    if (CliContext *line = LineHere())
        return line->Fail(code, what);
    Err() << "error: " << what << '\n';
    if (firstError_.empty())
        firstError_ = what;
    if (exitCode_ == kExitOk || code == kExitUsage)
        exitCode_ = code;
}

bool CliContext::Check(const ExchangeResult &result, const std::string &what) {
    if (result.ok())
        return true;
    Fail(kExitDriveFailed, what + " failed: " + StatusWithException(result));
    return false;
}

} // namespace vexlor::cli

#include "cli/cli_context.h"

#include "cli/slave_address.h"
#include "cli/slave_list.h"
#include "cli/traffic_log.h"
#include "common/text_number.h"
#include "modbus/drive_exception.h"
#include "modbus/transaction_status.h"
#include "serial/port_open_report.h"
#include "serial/port_table.h"
#include "serial/port_text.h"
#include "serial/serial_backend.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace vexlor::cli {

CliContext::CliContext(GlobalOptions &o) : options(o) {}

CliContext::~CliContext() {
    Disconnect();
    if (log_) {
        SetSerialBackend(nullptr);
        log_.reset();
    }
}

bool CliContext::InstallLog() {
    if (options.log.empty() || log_)
        return true;
    auto log = std::make_unique<TrafficLog>(CurrentSerialBackend());
    std::string error;
    if (!log->OpenFile(options.log, error)) {
        Fail(kExitUsage, error);
        return false;
    }
    log_ = std::move(log);
    SetSerialBackend(log_.get());
    return true;
}

bool CliContext::OpenLine(int baud) {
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
    ResetPortTable();
    SetWriteErrorNotifier([this](const std::string &text) {
        writeFailed_ = true;
        std::cerr << text << '\n';
    });
    const int slot = OpenPortByText(options.port, baud, nullptr);
    const PortOpenReport &report = LastPortOpenReport();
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
    line_.slot = slot;
    if (options.trace) {
        line_.echo.sendLine = [](const std::string &l) { std::cout << l << std::endl; };
        line_.echo.receiveLine = [](const std::string &l) { std::cout << l << std::endl; };
    }
    return true;
}

bool CliContext::Connect() {
    if (holdLine_ && line_.slot >= 0)
        return true;
    return OpenLine(options.baud);
}

void CliContext::Disconnect() {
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
        Fail(kExitUsage, "--slave: " + error);
        return;
    }
    if ((*addresses)[0] == kBroadcastAddress && broadcast == Broadcast::kRefused) {
        Fail(kExitUsage,
             "--slave 0: this command needs an answer from the drive, and no drive answers the "
             "broadcast (only raw write, write16, write32, home, stop, position, forward, reverse "
             "and speed can be broadcast)");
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
        slave_ = address;
        writeFailed_ = false;
        exitCode = kExitOk;
        firstError_.clear();
        note_.clear();
        std::cout << "--- slave " << static_cast<int>(address) << " ---" << std::endl;
        command();
        runs_.push_back(
            {address, exitCode, exitCode == kExitOk || firstError_.empty() ? note_ : firstError_});
    }
    holdLine_ = false;
    manySlaves_ = false;
    Disconnect();
    exitCode = kExitOk;
    for (const SlaveRun &run : runs_)
        if (run.exitCode == kExitUsage || (run.exitCode != kExitOk && exitCode == kExitOk))
            exitCode = run.exitCode;
    PrintSlaveTable();
}

void CliContext::ReportBroadcast() {
    if (writeFailed_) {
        Fail(kExitDriveFailed, "the broadcast could not be sent on " + options.port);
        return;
    }
    std::cout << "sent to every drive, no reply expected" << std::endl;
    Note("broadcast sent");
}

void CliContext::PrintSlaveTable() const {
    int failed = 0;
    std::printf("\n%-8s %-7s %s\n", "ADDRESS", "RESULT", "MESSAGE");
    for (const SlaveRun &run : runs_) {
        failed += run.exitCode != kExitOk;
        std::printf("%-8d %-7s %s\n", run.address, run.exitCode == kExitOk ? "ok" : "failed",
                    run.message.c_str());
    }
    std::printf("%d of %zu drives failed\n", failed, runs_.size());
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
    return exitCode;
}

void CliContext::Fail(int code, const std::string &what) {
    std::cerr << "error: " << what << '\n';
    if (firstError_.empty())
        firstError_ = what;
    if (exitCode == kExitOk || code == kExitUsage)
        exitCode = code;
}

bool CliContext::Check(TransactionStatus status, const std::string &what) {
    return Check(status, what, DriveExceptionOfLastExchange(status));
}

bool CliContext::Check(TransactionStatus status, const std::string &what,
                       std::optional<std::uint8_t> exception) {
    if (status == kStatusOk)
        return true;
    Fail(kExitDriveFailed, what + " failed: " + StatusWithException(status, exception));
    return false;
}

std::optional<std::uint8_t> DriveExceptionOfLastExchange(TransactionStatus status) {
    const ExchangeOutcome last = LastExchangeOutcome();
    return last.status == status ? last.exception : std::nullopt;
}

} // namespace vexlor::cli

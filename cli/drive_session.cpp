/*
 * Opens the line for one drive's command and turns failures into an error line and an exit code.
 * DriveSession asks its CliLine for a port and copies the slot into modbusLine_, so the two must
 * change together: after each open or close made here the copy is renewed or set to -1. CliLine
 * hands a failure back as a code and a text, and the session passes both to Fail.
 */
#include "cli/drive_session.h"

#include "cli/cli_context.h"
#include "cli/run_output.h"
#include "modbus/drive_exception.h"
#include "serial/network_backend.h"
#include "serial/port_open_report.h"
#include "serial/port_table.h"

namespace vexlor::cli {

bool CliLine::Open(int baud, int &code, std::string &error) {
    if (options_.lines.empty()) {
        code = kExitUsage;
        error = "no port given: use -p COMn or -p /dev/ttyUSB0, or set VEXLOR_PORT ('vexlorctl ports' lists "
                "the COM names)";
        return false;
    }
    // Closing first keeps a reopen at another speed from leaving the old slot open, and it leaves
    // slot_ at -1 for the failure returns below.
    Close();
    if (!run_.InstallLog(code, error))
        return false;
    SetNetworkConnectTimeout(std::chrono::milliseconds(options_.connectTimeoutMs));
    const PortOpenResult opened = vexlor::OpenLine(options_.lines.front().target, baud, nullptr);
    const int slot = opened.slot;
    const PortOpenReport &report = opened.report;
    if (slot < 0) {
        const std::string reason = PortOpenFailureText(report);
        code = kExitDriveFailed;
        error = "Port open failed! (" + options_.port + ")" + (reason.empty() ? "" : ": " + reason);
        return false;
    }
    // The port is open here although its speed was refused. slot_ has not taken it yet, so Close()
    // would not find it and it must be closed by its local number.
    if (report.speedRefused) { // the window goes on at the old speed; a script asked for this one
        ClosePort(slot);
        code = kExitUsage;
        error = "--baud: the line " + options_.port + " does not take " + std::to_string(baud) + " bit/s";
        return false;
    }
    slot_ = slot;
    return true;
}

void CliLine::Close() {
    if (slot_ >= 0)
        ClosePort(slot_);
    // The -1 makes a second Close(), such as the destructor's after a Disconnect, do nothing.
    slot_ = -1;
}

DriveSession::DriveSession(CliContext &run, CliLine &line, std::uint8_t slave, bool manySlaves,
                           std::ostream &out, std::ostream &err)
    : options(line.options()), run_(run), line_(line), slave_(slave), manySlaves_(manySlaves), out_(out),
      err_(err) {
    modbusLine_.slot = line.slot();
    modbusLine_.dropForeignReplies = true; // a late reply of another drive or request is no answer
    if (options.trace) {
        // The echo functions keep a pointer to this session and must not be called once it is
        // gone.
        modbusLine_.echo.sendLine = [this](const std::string &l) { err_ << l << std::endl; };
        modbusLine_.echo.receiveLine = [this](const std::string &l) { err_ << l << std::endl; };
    }
}

DriveSession::~DriveSession() {
    Disconnect();
}

std::ostream &DriveSession::talk() {
    // Quiet is tested first, so -q silences progress even where a machine format would have moved
    // it to err_.
    if (!Quiet())
        return MachineFormat() ? err_ : out_;
    dropped_.clear();
    return dropped_;
}

TrafficLog *DriveSession::trafficLog() const {
    return run_.trafficLog();
}

bool DriveSession::OpenLine(int baud) {
    int code = kExitOk;
    std::string error;
    if (!line_.Open(baud, code, error)) {
        modbusLine_.slot = -1;
        Fail(code, error);
        return false;
    }
    modbusLine_.slot = line_.slot();
    if (options.verbose)
        err_ << "line " << options.port << " (" << options.portSource << ") at " << baud << " bit/s ("
             << (options.baudSource.empty() ? "default" : options.baudSource) << "), slave " << options.slave
             << " ("
             << (options.slaveGiven || options.slaveSource != "--slave" ? options.slaveSource : "default")
             << ")" << std::endl;
    return true;
}

bool DriveSession::Connect() {
    // Both tests matter: on a held line that no drive has opened yet the slot is still -1, and
    // this drive opens it. A later drive copies the slot again, since its constructor may have run
    // before that open.
    if (line_.held && line_.slot() >= 0) {
        modbusLine_.slot = line_.slot();
        return true;
    }
    return OpenLine(options.baud);
}

void DriveSession::Disconnect() {
    if (line_.held)
        return;
    line_.Close();
    modbusLine_.slot = -1;
}

void DriveSession::ReportBroadcast(bool sent) {
    if (!sent) {
        Fail(kExitDriveFailed, "the broadcast could not be sent on " + options.port);
        return;
    }
    talk() << "sent to every drive, no reply expected" << std::endl;
    Note("broadcast sent");
}

void DriveSession::Fail(int code, const std::string &what) {
    err_ << "error: " << what << '\n';
    if (firstError_.empty())
        firstError_ = what;
    // A usage error replaces any earlier code and no other code replaces it: 1 then 2 gives 2, and
    // 2 then 1 stays 2. firstError_ keeps the first text even when the code changes.
    if (exitCode_ == kExitOk || code == kExitUsage)
        exitCode_ = code;
}

bool DriveSession::Check(const ExchangeResult &result, const std::string &what) {
    if (result.ok())
        return true;
    Fail(kExitDriveFailed, what + " failed: " + StatusWithException(result));
    return false;
}

} // namespace vexlor::cli

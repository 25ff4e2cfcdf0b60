#include "cli/cli_context.h"

#include "common/text_number.h"
#include "modbus/transaction_status.h"
#include "serial/port_table.h"

#include <cstdio>
#include <iostream>

namespace vexlor::cli {

bool CliContext::Connect() {
    if (options.port.empty()) {
        Fail(kExitUsage, "no port given: use --port COMn or --port /dev/...");
        return false;
    }
    ResetPortTable();
    SetWriteErrorNotifier([](const std::string& text) { std::cerr << text << '\n'; });
    int slot = -1;
    if (options.port[0] == '/') {
        slot = OpenPortPath(options.port, options.baud, nullptr);
    } else if (options.port.size() > 3) {
        slot = OpenPort(ParseInt(std::string_view(options.port).substr(3)), options.baud, nullptr);
    }
    if (slot < 0) {
        Fail(kExitDriveFailed, "Port open failed! (" + options.port + ")");
        return false;
    }
    line_.slot = slot;
    if (options.trace) {
        line_.echo.sendLine = [](const std::string& l) { std::cout << l << std::endl; };
        line_.echo.receiveLine = [](const std::string& l) { std::cout << l << std::endl; };
    }
    return true;
}

void CliContext::Disconnect() {
    if (line_.slot >= 0)
        ClosePort(line_.slot);
    line_.slot = -1;
}

std::uint8_t CliContext::slave() const { return ParseLow8(options.slave); }

void CliContext::Fail(int code, const std::string& what) {
    std::cerr << "error: " << what << '\n';
    if (exitCode == kExitOk || code == kExitUsage)
        exitCode = code;
}

bool CliContext::Check(TransactionStatus status, const std::string& what) {
    if (status == kStatusOk)
        return true;
    Fail(kExitDriveFailed, what + " failed: status " + std::to_string(status) + " (" +
                               TransactionStatusMeaning(status) + ")");
    return false;
}

} // namespace vexlor::cli

#pragma once
// What every vexlorctl command shares: the global options, the open line, the exit code.

#include "modbus/transactions.h"

#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace vexlor::cli {

// Exit codes: 0 success, 1 the drive failed to answer properly, 2 bad usage or a value refused.
constexpr int kExitOk = 0;
constexpr int kExitDriveFailed = 1;
constexpr int kExitUsage = 2;

struct GlobalOptions {
    std::string port;       // COMn or a device path
    int baud = 9600;
    std::string slave = "1"; // the slave address text, read by the integer rule (low 8 bits)
    bool trace = false;     // print the echo lines
    int repeat = 1;         // run a raw request this many times and summarise
};

class CliContext {
  public:
    GlobalOptions options;
    int exitCode = kExitOk;

    // Opens the port named by --port; on failure prints one line and sets exitCode. Returns success.
    bool Connect();
    void Disconnect();

    // The line of the open port; with --trace its echo lines go to standard output.
    const ModbusLine& line() const { return line_; }

    // The slave address of every request (--slave, low 8 bits).
    std::uint8_t slave() const;

    // Prints "error: <what>" on standard error and sets the exit code.
    void Fail(int code, const std::string& what);

    // Reports a transaction status: on failure one line naming the code and its meaning, exit code 1.
    // Returns true for status 0.
    bool Check(TransactionStatus status, const std::string& what);

  private:
    ModbusLine line_;
};

// Each command group adds its subcommands to the app.
void AddPortsCommand(CLI::App& app, CliContext& ctx);
void AddRawCommands(CLI::App& app, CliContext& ctx);
void AddConverterCommands(CLI::App& app, CliContext& ctx);
void AddDriveCommands(CLI::App& app, CliContext& ctx);

} // namespace vexlor::cli

// vexlorctl: the tool's core driven from a shell, for scripts and production lines.
#include "cli/cli_context.h"
#include "cli/console_encoding.h"
#include "common/version.h"

#include <CLI/CLI.hpp>

int main(int argc, char **argv) {
    using namespace vexlor::cli;
    UseUtf8ConsoleOutput();
    CliContext ctx;
    CLI::App app{"vexlorctl - configure and test a closed-loop stepper drive over Modbus RTU"};
    app.set_version_flag("--version", std::string("vexlorctl ") + vexlor::kVersionText);
    app.require_subcommand(1);
    app.add_option("--port", ctx.options.port, "COMn or a device path such as /dev/ttyUSB0");
    app.add_option("--baud", ctx.options.baud, "line speed in bit/s")
        ->capture_default_str()
        ->each([&ctx](const std::string &) { ctx.options.baudGiven = true; });
    app.add_option("--slave", ctx.options.slave,
                   "slave (communication) address, 0 to 255; or a list such as 1,2,5 or 1-8 or 1-3,7 to run "
                   "the command for each drive in turn")
        ->capture_default_str()
        ->each([&ctx](const std::string &) { ctx.options.slaveGiven = true; });
    app.add_flag("--trace", ctx.options.trace, "print the send and receive echo lines");
    app.add_option("--repeat", ctx.options.repeat, "run the request N times and print one summary line")
        ->check(CLI::Range(1, 100000000));
    app.add_option("--log", ctx.options.log,
                   "append every request and reply, with a timestamp and a decoded summary, to FILE");
    AddPortsCommand(app, ctx);
    AddRawCommands(app, ctx);
    AddConverterCommands(app, ctx);
    AddDriveCommands(app, ctx);
    AddCompareCommand(app, ctx);
    AddScanCommand(app, ctx);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError &e) {
        const int code = app.exit(e);
        return code == 0 ? kExitOk : kExitUsage;
    }
    return ctx.exitCode;
}

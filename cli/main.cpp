// vexlorctl: the tool's core driven from a shell, for scripts and production lines.
#include "cli/cli_arguments.h"
#include "cli/cli_context.h"
#include "cli/console_encoding.h"
#include "common/version.h"

#include <CLI/CLI.hpp>

namespace {

using namespace vexlor::cli;

// The global options are taken after a command's name too, and each command's --help lists them.
void AddGlobalOptionsToCommands(CLI::App &parent, GlobalOptions &options) {
    for (CLI::App *cmd : parent.get_subcommands({})) {
        AddGlobalOptions(*cmd, options,
                         cmd->get_name() == "scan" ? GlobalOptionSet::kScan : GlobalOptionSet::kAll);
        AddGlobalOptionsToCommands(*cmd, options);
    }
}

// Only the raw requests repeat; any other command refuses --repeat, wherever it stands.
void RefuseRepeatOutsideRaw(const CLI::App &app, const GlobalOptions &options) {
    if (!options.repeatGiven)
        return;
    for (const CLI::App *cmd : app.get_subcommands())
        if (cmd->get_name() != "raw")
            throw CLI::ValidationError("--repeat", "only raw requests repeat, not '" + cmd->get_name() + "'");
}

} // namespace

int main(int argc, char **argv) {
    UseUtf8ConsoleOutput();
    CliArguments args;
    CliContext ctx(args.global);
    CLI::App app{"vexlorctl - configure and test a closed-loop stepper drive over Modbus RTU", "vexlorctl"};
    app.set_version_flag("--version", std::string("vexlorctl ") + vexlor::kVersionText);
    app.require_subcommand(1);
    AddGlobalOptions(app, args.global, GlobalOptionSet::kAll);
    AddPortsCommand(app, ctx);
    AddRawCommands(app, ctx, args.raw);
    AddConverterCommands(app, ctx, args.converter);
    AddDriveCommands(app, ctx, args.drive);
    AddCompareCommand(app, ctx, args.compare);
    AddScanCommand(app, ctx, args.scan);
    AddGlobalOptionsToCommands(app, args.global);
    app.parse_complete_callback([&app, &args] { RefuseRepeatOutsideRaw(app, args.global); });
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError &e) {
        const int code = app.exit(e);
        return code == 0 ? kExitOk : kExitUsage;
    }
    return ctx.Finish();
}

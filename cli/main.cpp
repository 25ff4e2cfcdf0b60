// vexlorctl: the tool's core driven from a shell, for scripts and production lines.
#include "cli/cli_arguments.h"
#include "cli/cli_context.h"
#include "cli/console_encoding.h"
#include "cli/help_format.h"
#include "cli/row_output.h"
#include "cli/run_output.h"
#include "cli/unknown_words.h"
#include "common/version.h"

#include <CLI/CLI.hpp>

#include <iostream>

namespace {

using namespace vexlor::cli;

constexpr const char *kProgramFooter =
    "Examples:\n"
    "  vexlorctl -p COM3 scan\n"
    "      find the drives on a line: every address at every usual rate\n"
    "  vexlorctl -p COM3 -b 19200 -s 2 read\n"
    "      show the parameters of drive 2\n"
    "  vexlorctl -p COM3 read --json > drive.json\n"
    "      keep them in a parameter file\n"
    "  vexlorctl -p COM3 save drive.json\n"
    "      write the file into the drive and its flash, after a backup\n"
    "  vexlorctl -p COM3 compare drive.json\n"
    "      list the fields in which the drive differs from the file\n"
    "  vexlorctl -p COM3 -s 1-8 save drive.json\n"
    "      the same file into drives 1 to 8, each keeping its own address\n"
    "  export VEXLOR_PORT=/dev/ttyUSB0 VEXLOR_BAUD=9600\n"
    "      the line of this shell, for the commands without -p, -b, -s\n"
    "\n"
    "Exit status:\n"
    "  0  success\n"
    "  1  the drive failed to answer properly (the line names the status), a drive of a list failed, "
    "compare found differences, or an output could not be written\n"
    "  2  bad usage or a refused value: nothing was sent\n"
    "  130, 143  interrupted by Ctrl-C (SIGINT) or SIGTERM\n"
    "\n"
    "Run 'vexlorctl help COMMAND' for a command's options, 'man vexlorctl' for the manual.\n";

// The global options are taken after a command's name too, and each command's --help lists them.
void AddGlobalOptionsToCommands(CLI::App &parent, GlobalOptions &options) {
    for (CLI::App *cmd : parent.get_subcommands({})) {
        if (cmd->get_name() == "help")
            continue;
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

// The command the parse chose, for the options it takes from the environment.
GlobalOptionSet ChosenSet(const CLI::App &app) {
    for (const CLI::App *cmd : app.get_subcommands())
        if (cmd->get_name() == "scan")
            return GlobalOptionSet::kScan;
    return GlobalOptionSet::kAll;
}

// vexlorctl help [COMMAND...]: the help of the program or of a command, as COMMAND --help prints it.
void AddHelpCommand(CLI::App &app, CliContext &ctx, std::vector<std::string> &path) {
    auto *help = app.add_subcommand("help", "Show the help of vexlorctl, or of COMMAND (e.g. help raw read)");
    help->add_option("COMMAND", path, "a command, and a command under it");
    help->callback([&app, &ctx, &path] {
        std::string problem;
        const CLI::App *target = CommandAt(app, path, problem);
        if (!target) {
            ctx.err() << problem << "\nRun 'vexlorctl help' for the commands and options.\n";
            ctx.SetExitCode(kExitUsage);
            return;
        }
        std::string name = app.get_name();
        for (const std::string &word : path)
            name += " " + word;
        ctx.out() << target->get_formatter()->make_help(target, name, CLI::AppFormatMode::Normal);
    });
}

// The end of a refused command line: the parser's reason, and where the command's options are told.
std::string FailureMessage(const CLI::App *app, const CLI::Error &e) {
    std::string path;
    for (std::vector<CLI::App *> chosen = app->get_subcommands(); !chosen.empty();
         chosen = chosen[0]->get_subcommands())
        path += " " + chosen[0]->get_name();
    return std::string("vexlorctl") + path + ": " + e.what() + "\nRun 'vexlorctl help" + path +
           "' for the options.\n";
}

} // namespace

int main(int argc, char **argv) {
    UseUtf8ConsoleOutput();
    CliArguments args;
    CliContext ctx(args.global);
    std::vector<std::string> helpPath;
    CLI::App app{"vexlorctl - configure and test a closed-loop stepper drive over Modbus RTU", "vexlorctl"};
    app.formatter(WrappingFormatter(HelpWidth()));
    app.failure_message(FailureMessage);
    app.set_version_flag("-V,--version", std::string("vexlorctl ") + vexlor::kVersionText);
    app.require_subcommand(1);
    AddGlobalOptions(app, args.global, GlobalOptionSet::kAll);
    AddHelpCommand(app, ctx, helpPath);
    AddPortsCommand(app, ctx);
    AddRawCommands(app, ctx, args.raw);
    AddConverterCommands(app, ctx, args.converter);
    AddDriveCommands(app, ctx, args.drive);
    AddCompareCommand(app, ctx, args.compare);
    AddScanCommand(app, ctx, args.scan);
    AddReaddressCommand(app, ctx, args.readdress);
    AddGlobalOptionsToCommands(app, args.global);
    app.footer(kProgramFooter);
    app.parse_complete_callback([&app, &args] {
        RefuseRepeatOutsideRaw(app, args.global);
        ApplyEnvironmentDefaults(args.global, ChosenSet(app));
        SetQuiet(args.global.quiet);
        SetMachineFormat(IsMachineFormat(args.global.format));
    });

    const std::vector<std::string> words(argv + 1, argv + argc);
    if (words.empty()) {
        std::cerr << "vexlorctl: no command given\n"
                  << "Usage: vexlorctl [OPTIONS] SUBCOMMAND [ARGUMENTS]\n"
                  << "Run 'vexlorctl help' for the commands and options.\n";
        return kExitUsage;
    }
    if (const std::vector<std::string> unknown = UnknownWords(app, words); !unknown.empty()) {
        for (const std::string &line : unknown)
            std::cerr << line << '\n';
        std::cerr << "Run 'vexlorctl help' for the commands and options.\n";
        return kExitUsage;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError &e) {
        const int code = app.exit(e);
        return code == 0 ? kExitOk : kExitUsage;
    }
    return ctx.Finish();
}

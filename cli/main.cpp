// vexlorctl: the tool's core driven from a shell, for scripts and production lines.
#include "cli/cli_arguments.h"
#include "cli/cli_context.h"
#include "cli/help_format.h"
#include "cli/row_output.h"
#include "cli/run_output.h"
#include "cli/unknown_words.h"
#include "common/version.h"

#include <CLI/CLI.hpp>

#include <algorithm>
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
// wordsAfter: the words after the command's name, when it needs only the options they name.
void AddGlobalOptionsTo(CLI::App &cmd, GlobalOptions &options, const std::vector<std::string> *wordsAfter) {
    AddGlobalOptions(cmd, options, cmd.get_name() == "scan" ? GlobalOptionSet::kScan : GlobalOptionSet::kAll,
                     wordsAfter);
}

// The first word from first on that is no option of parent nor an option's value (words.size() when
// there is none, or "--" comes first).
std::size_t NextWord(const CLI::App &parent, const std::vector<std::string> &words, std::size_t first) {
    for (; first < words.size(); ++first) {
        const std::string &word = words[first];
        if (word == "--")
            return words.size();
        if (word.size() < 2 || word[0] != '-')
            return first;
        const CLI::Option *option = parent.get_option_no_throw(word);
        if (option && option->get_items_expected_max() > 0) // its value is the next word
            ++first;
        // "--port=X", "-s2", "-qv" and unknown options carry no separate value
    }
    return words.size();
}

// The command under parent that words name from first on, or nullptr; first moves past its name.
CLI::App *CommandIn(CLI::App &parent, const std::vector<std::string> &words, std::size_t &first) {
    first = NextWord(parent, words, first);
    if (first >= words.size())
        return nullptr;
    for (CLI::App *cmd : parent.get_subcommands({}))
        if (cmd->check_name(words[first])) {
            ++first;
            return cmd;
        }
    return nullptr;
}

// The commands of each group, in the order of the program's help. A run builds the parsers of its own
// command's group only; a command line that names none of these (help, a typo, --help alone) builds
// them all, so that the help lists every command and a mistyped word is named with the nearest one.
// A group whose commands have commands below them gets the words after its command's name, for those
// to build only what they name (nullptr when every group is built).
struct CommandGroup {
    using Words = const std::vector<std::string> *;
    std::vector<std::string> names;
    void (*add)(CLI::App &, CliContext &, CliArguments &, Words wordsAfter);
};

const std::vector<CommandGroup> &CommandGroups() {
    using Words = CommandGroup::Words;
    static const std::vector<CommandGroup> groups{
        {{"ports"}, [](CLI::App &app, CliContext &ctx, CliArguments &, Words) { AddPortsCommand(app, ctx); }},
        {{"raw"},
         [](CLI::App &app, CliContext &ctx, CliArguments &a, Words after) { AddRawCommands(app, ctx, a.raw, after); }},
        {{"hex2float", "float2hex"},
         [](CLI::App &app, CliContext &ctx, CliArguments &a, Words) { AddConverterCommands(app, ctx, a.converter); }},
        {{"read", "save", "defaults", "home", "stop", "position", "forward", "reverse", "speed", "status"},
         [](CLI::App &app, CliContext &ctx, CliArguments &a, Words) { AddDriveCommands(app, ctx, a.drive); }},
        {{"compare"},
         [](CLI::App &app, CliContext &ctx, CliArguments &a, Words) { AddCompareCommand(app, ctx, a.compare); }},
        {{"scan"}, [](CLI::App &app, CliContext &ctx, CliArguments &a, Words) { AddScanCommand(app, ctx, a.scan); }},
        {{"readdress"},
         [](CLI::App &app, CliContext &ctx, CliArguments &a, Words) { AddReaddressCommand(app, ctx, a.readdress); }},
    };
    return groups;
}

// The group whose command the words name, or nullptr when they name none of them.
const CommandGroup *NamedGroup(const CLI::App &app, const std::vector<std::string> &words) {
    const std::size_t at = NextWord(app, words, 0);
    for (const CommandGroup &group : CommandGroups())
        if (at < words.size() && std::find(group.names.begin(), group.names.end(), words[at]) != group.names.end())
            return &group;
    return nullptr;
}

// The chosen group only, or every group when chosen is nullptr.
void AddCommands(CLI::App &app, CliContext &ctx, CliArguments &args, const std::vector<std::string> &words,
                 const CommandGroup *chosen) {
    if (!chosen) {
        for (const CommandGroup &group : CommandGroups())
            group.add(app, ctx, args, nullptr);
        return;
    }
    const std::size_t at = NextWord(app, words, 0);
    const std::vector<std::string> wordsAfter(words.begin() + static_cast<std::ptrdiff_t>(at) + 1, words.end());
    chosen->add(app, ctx, args, &wordsAfter);
}

// Whether an option word stands among cmd's own words, which begin at first (just after its name): up
// to the name of its command below, or to the end for a command with none below it. Any word that begins
// with '-' counts, so that a value such as -5, --help and a mistyped option all see the global options.
bool OptionWordFollows(const CLI::App &cmd, const std::vector<std::string> &words, std::size_t first) {
    const bool hasCommandsBelow = !cmd.get_subcommands({}).empty();
    for (std::size_t i = first; i < words.size(); ++i) {
        if (words[i].size() > 1 && words[i][0] == '-')
            return true;
        if (hasCommandsBelow)
            return false; // the first other word names the command below
    }
    return false;
}

// Only the commands that words name ("raw", then "read") get the global options, and only those after
// whose name an option word stands, and of them the ones the words name (AddGlobalOptions): a run
// parses one command, and building the options was most of what a one-shot run cost. help shows the
// options of any command, so with help every command gets them all.
void AddGlobalOptionsToChosen(CLI::App &app, GlobalOptions &options, const std::vector<std::string> &words) {
    std::size_t next = 0;
    CLI::App *cmd = CommandIn(app, words, next);
    if (cmd && cmd->get_name() == "help") {
        std::vector<CLI::App *> all = app.get_subcommands({});
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (all[i]->get_name() == "help")
                continue;
            AddGlobalOptionsTo(*all[i], options, nullptr);
            for (CLI::App *sub : all[i]->get_subcommands({}))
                all.push_back(sub);
        }
        return;
    }
    for (; cmd; cmd = CommandIn(*cmd, words, next))
        if (OptionWordFollows(*cmd, words, next)) {
            const std::vector<std::string> wordsAfter(words.begin() + static_cast<std::ptrdiff_t>(next), words.end());
            AddGlobalOptionsTo(*cmd, options, &wordsAfter);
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
    const std::vector<std::string> words(argv + 1, argv + argc);
    if (words.size() == 1 && (words[0] == "-V" || words[0] == "--version")) { // before any parser is built
        std::cout << "vexlorctl " << vexlor::kVersionText << std::endl;
        if (std::cout)
            return kExitOk;
        std::cerr << "vexlorctl: standard output could not be written\n";
        return kExitDriveFailed;
    }
    UseUtf8ConsoleOutput();
    CliArguments args;
    CliContext ctx(args.global);
    std::vector<std::string> helpPath;
    // The parser lives to the end of the process: taking its many small objects down at exit costs
    // a one-shot run 3 % of its instructions and frees nothing the system would not. It is held by a
    // static pointer, so leak checkers see it as reachable; everything else (the line, the traffic
    // log, the output streams) is still closed and flushed as before.
    static CLI::App *const parser =
        new CLI::App{"vexlorctl - configure and test a closed-loop stepper drive over Modbus RTU", "vexlorctl"};
    CLI::App &app = *parser;
    app.formatter(WrappingFormatter(HelpWidth()));
    app.failure_message(FailureMessage);
    app.set_version_flag("-V,--version", std::string("vexlorctl ") + vexlor::kVersionText);
    app.require_subcommand(1);
    // The program needs only the global options its words name, but all of them for help.
    const bool helpNamed = std::find(words.begin(), words.end(), "help") != words.end();
    AddGlobalOptions(app, args.global, GlobalOptionSet::kAll, helpNamed ? nullptr : &words);
    // The help command only where a word names it, or where the words name no group: the program's
    // help lists it then, and a mistyped command may be it.
    const CommandGroup *chosen = NamedGroup(app, words);
    if (!chosen || helpNamed)
        AddHelpCommand(app, ctx, helpPath);
    AddCommands(app, ctx, args, words, chosen);
    AddGlobalOptionsToChosen(app, args.global, words);
    app.footer(kProgramFooter);
    app.parse_complete_callback([&app, &args] {
        RefuseRepeatOutsideRaw(app, args.global);
        ApplyEnvironmentDefaults(args.global, ChosenSet(app));
        SetQuiet(args.global.quiet);
        SetMachineFormat(IsMachineFormat(args.global.format));
    });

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

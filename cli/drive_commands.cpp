// vexlorctl read|save|defaults|home|stop|position|forward|reverse|speed|status: the operator procedures
// of the main window, run from a shell. The wire work is the drive library's; this file only gathers
// texts from arguments and JSON and prints what the procedures report.
#include "cli/cli_context.h"
#include "cli/strict_number.h"
#include "drive/default_load.h"
#include "drive/motion_commands.h"
#include "drive/parameter_read.h"
#include "drive/parameter_save.h"
#include "drive/register_map.h"
#include "drive/status_poll.h"
#include "modbus/transaction_status.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <sstream>
#include <thread>

namespace vexlor::cli {
namespace {

using nlohmann::json;

// --- what the operator is shown ---

// Status lines are what label 1004 would show: printed with --trace, next to the echo lines. Messages
// are kept for the command to print with its exit code; save progress goes to standard output.
class CliReporter : public Reporter {
  public:
    explicit CliReporter(bool trace) : trace_(trace) {}
    void ShowStatusLine(const std::string &text) override {
        if (trace_)
            std::cout << text << std::endl;
    }
    void ShowMessage(const std::string &text) override { message = text; }
    void OnSaveStep(int number, int total, const std::string &name) override {
        std::cout << "[" << number << "/" << total << "] " << name << std::endl;
    }
    std::string message;

  private:
    bool trace_;
};

ParameterForm FormFor(const CliContext &ctx) {
    ParameterForm form;
    form.m_strCommAddr = ctx.options.slave;
    return form;
}

std::string StatusText(TransactionStatus status) {
    return "status " + std::to_string(status) + " (" + TransactionStatusMeaning(status) + ")";
}

// --- the form's fields by name ---

struct FieldInfo {
    const char *key;   // JSON name
    const char *label; // plain listing
    std::uint16_t firstRegister;
    std::string ParameterForm::*member;
};

constexpr FieldInfo kFields[] = {
    {"deviceAddr", "device address", kRegDeviceAddr, &ParameterForm::m_strDeviceAddr},
    {"indexer", "step subdivision", kRegIndexer, &ParameterForm::m_strIndexer},
    {"driveBaud", "baud rate", kRegDriveBaud, &ParameterForm::m_strDriveBaud},
    {"homeMaxSteps", "maximum homing steps", kRegHomeMaxSteps, &ParameterForm::m_strHomeMaxSteps},
    {"switchOffSteps", "zero-switch release steps", kRegSwitchOffSteps, &ParameterForm::m_strSwitchOffSteps},
    {"staticCurrent", "static current ratio", kRegStaticCurrent, &ParameterForm::m_strStaticCurrent},
    {"dropRatio", "drop-current ratio [%]", kRegDropRatio, &ParameterForm::m_strDropRatio},
    {"dropRpm", "drop-current speed [rpm]", kRegDropRpm, &ParameterForm::m_strDropRpm},
    {"homeRpm", "homing speed [rpm]", kRegHomeRpm, &ParameterForm::m_strHomeRpm},
    {"runRpm", "start-up run speed [rpm]", kRegRunRpm, &ParameterForm::m_strRunRpm},
};

struct SwitchInfo {
    const char *key;
    const char *label;
    bool WorkModeControls::*lowLevel;
};

constexpr SwitchInfo kSwitches[] = {
    {"upSwitch", "UP switch trigger", &WorkModeControls::upLowLevel},
    {"dwSwitch", "DW switch trigger", &WorkModeControls::dwLowLevel},
    {"zeroSwitch", "zero switch trigger", &WorkModeControls::zeroLowLevel},
};

struct FlagInfo {
    const char *key;
    const char *label;
    bool WorkModeControls::*flag;
};

constexpr FlagInfo kFlags[] = {
    {"reverseDirection", "reverse motor direction", &WorkModeControls::reverseDirection},
    {"holdWhenStopped", "hold motor when stopped", &WorkModeControls::holdWhenStopped},
    {"errorOnDwSwitch", "homing error on DW switch", &WorkModeControls::errorOnDwSwitch},
    {"errorOnUpSwitch", "homing error on UP switch", &WorkModeControls::errorOnUpSwitch},
};

constexpr const char *kLowLevel = "low";
constexpr const char *kHighLevel = "high";

json FormToJson(const ParameterForm &form) {
    json out = json::object();
    for (const auto &f : kFields)
        out[f.key] = form.*f.member;
    json mode = json::object();
    for (const auto &s : kSwitches)
        mode[s.key] = form.workMode.*s.lowLevel ? kLowLevel : kHighLevel;
    for (const auto &f : kFlags)
        mode[f.key] = form.workMode.*f.flag;
    out["workMode"] = mode;
    out["dropCurrentLabel"] = form.dropCurrentLabel; // shown only; save ignores it
    return out;
}

void PrintForm(const ParameterForm &form) {
    for (const auto &f : kFields) {
        std::printf("%-28s %-6u %s\n", f.label, static_cast<unsigned>(f.firstRegister),
                    (form.*f.member).c_str());
        if (f.firstRegister == kRegIndexer) { // the work mode lies between subdivision and baud rate
            std::printf("%-28s %-6u 0x%04x\n", "work mode", static_cast<unsigned>(kRegWorkMode),
                        static_cast<unsigned>(WorkModeWord(form.workMode)));
            for (const auto &s : kSwitches)
                std::printf("  %-33s %s level\n", s.label,
                            form.workMode.*s.lowLevel ? kLowLevel : kHighLevel);
            for (const auto &fl : kFlags)
                std::printf("  %-33s %s\n", fl.label, form.workMode.*fl.flag ? "yes" : "no");
        }
    }
    std::printf("%s\n", form.dropCurrentLabel.c_str());
}

// A JSON value as the text an edit box would hold: strings as they are, numbers in decimal.
bool JsonText(const json &value, std::string &text) {
    if (value.is_string())
        text = value.get<std::string>();
    else if (value.is_number_integer())
        text = value.dump();
    else if (value.is_number_float())
        text = value.dump();
    else
        return false;
    return true;
}

// Fills the form from the object that `read --json` prints. Returns an error text, empty on success.
std::string FormFromJson(const json &in, ParameterForm &form) {
    if (!in.is_object())
        return "the parameter file must hold one JSON object";
    for (const auto &item : in.items()) {
        bool known = item.key() == "workMode" || item.key() == "dropCurrentLabel";
        for (const auto &f : kFields)
            known = known || item.key() == f.key;
        if (!known)
            return "unknown field '" + item.key() + "'";
    }
    for (const auto &f : kFields) {
        if (!in.contains(f.key))
            return std::string("missing field '") + f.key + "'";
        if (!JsonText(in[f.key], form.*f.member))
            return std::string("field '") + f.key + "' must be a string or a number";
    }
    if (!in.contains("workMode") || !in["workMode"].is_object())
        return "missing object 'workMode'";
    const json &mode = in["workMode"];
    for (const auto &s : kSwitches) {
        const json *v = mode.contains(s.key) ? &mode[s.key] : nullptr;
        if (!v || !v->is_string() || (*v != kLowLevel && *v != kHighLevel))
            return std::string("workMode.") + s.key + " must be \"high\" or \"low\"";
        form.workMode.*s.lowLevel = *v == kLowLevel;
    }
    for (const auto &f : kFlags) {
        const json *v = mode.contains(f.key) ? &mode[f.key] : nullptr;
        if (!v || !v->is_boolean())
            return std::string("workMode.") + f.key + " must be true or false";
        form.workMode.*f.flag = v->get<bool>();
    }
    for (const auto &item : mode.items()) {
        bool known = false;
        for (const auto &s : kSwitches)
            known = known || item.key() == s.key;
        for (const auto &f : kFlags)
            known = known || item.key() == f.key;
        if (!known)
            return "unknown field 'workMode." + item.key() + "'";
    }
    return {};
}

bool LoadParameterFile(CliContext &ctx, const std::string &path, ParameterForm &form) {
    std::string text;
    if (path == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            ctx.Fail(kExitUsage, "cannot read '" + path + "'");
            return false;
        }
        text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    const json in = json::parse(text, nullptr, false);
    if (in.is_discarded()) {
        ctx.Fail(kExitUsage, "'" + path + "' is not valid JSON");
        return false;
    }
    const std::string error = FormFromJson(in, form);
    if (!error.empty())
        ctx.Fail(kExitUsage, path + ": " + error);
    return error.empty();
}

// --- commands ---

struct DriveArgs {
    bool json = false;
    std::string file;
    std::string value;
    int watchMs = 0;
    int count = 0;
};

void RunRead(CliContext &ctx, const DriveArgs &a) {
    if (!ctx.Connect())
        return;
    ParameterForm form = FormFor(ctx);
    CliReporter reporter(ctx.options.trace);
    const ParameterReadResult result = ReadParameters(ctx.line(), form, reporter);
    ctx.Disconnect();
    bool allGood = true;
    for (int i = 0; i < 4; ++i) {
        const ReadBlock &b = kParameterBlocks[i];
        allGood = ctx.Check(result[static_cast<std::size_t>(i)],
                            "read of registers " + std::to_string(b.firstRegister) + "-" +
                                std::to_string(b.firstRegister + b.count - 1)) &&
                  allGood;
    }
    if (!allGood)
        return;
    if (a.json)
        std::cout << FormToJson(form).dump(2) << std::endl;
    else
        PrintForm(form);
}

void RunSave(CliContext &ctx, const DriveArgs &a) {
    ParameterForm form = FormFor(ctx);
    if (!LoadParameterFile(ctx, a.file, form))
        return;
    // The two checked values are refused before anything is sent, so a bad file leaves the drive as it was.
    for (const int step : {2, 4}) {
        const SaveStepValue v = SaveStepValueOf(step, form);
        if (!v.accepted) {
            ctx.Fail(kExitUsage, v.refusal);
            return;
        }
    }
    if (!ctx.Connect())
        return;
    CliReporter reporter(ctx.options.trace);
    RealSleeper sleeper;
    const SaveResult result = SaveParameters(ctx.line(), form, reporter, sleeper);
    ctx.Disconnect();
    switch (result.outcome) {
    case SaveOutcome::kSaved:
        std::cout << result.message << std::endl;
        break;
    case SaveOutcome::kValueRefused:
        ctx.Fail(kExitUsage, result.message);
        break;
    case SaveOutcome::kStepFailed:
        ctx.Fail(kExitDriveFailed, result.message + " [step " + std::to_string(result.step) + ", " +
                                       StatusText(result.status) + "]");
        break;
    }
}

void RunDefaults(CliContext &ctx) {
    if (!ctx.Connect())
        return;
    CliReporter reporter(ctx.options.trace);
    RealSleeper sleeper;
    const TransactionStatus status = LoadDefaultParameters(ctx.line(), FormFor(ctx), reporter, sleeper);
    ctx.Disconnect();
    if (ctx.Check(status, "load defaults (three attempts)"))
        std::cout << "the drive loaded its default parameters; read them to see them" << std::endl;
}

void RunMotion(CliContext &ctx, MotionCommand command, const std::string &what, const std::string &value) {
    ParameterForm form = FormFor(ctx);
    form.m_strTargetPos = value;
    form.m_strMoveSteps = value;
    form.m_strNewRpm = value;
    if (!ctx.Connect())
        return;
    CliReporter reporter(ctx.options.trace);
    RealSleeper sleeper;
    const TransactionStatus status = RunMotionCommand(ctx.line(), form, command, reporter, sleeper);
    ctx.Disconnect();
    ctx.Check(status, what);
}

volatile std::sig_atomic_t gInterrupted = 0;
extern "C" void OnInterrupt(int) {
    gInterrupted = 1;
}

// Sleeps until the deadline in short slices, so an interrupt ends the watch at once.
void SleepUntil(std::chrono::steady_clock::time_point deadline) {
    while (!gInterrupted && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            std::chrono::milliseconds(20), deadline - std::chrono::steady_clock::now()));
}

void RunStatus(CliContext &ctx, const DriveArgs &a) {
    if (!ctx.Connect())
        return;
    const ParameterForm form = FormFor(ctx);
    CliReporter reporter(ctx.options.trace);
    const bool watch = a.watchMs > 0;
    const int polls = a.count > 0 ? a.count : (watch ? std::numeric_limits<int>::max() : 1);
    gInterrupted = 0;
    struct sigaction action {};
    struct sigaction previous {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previous);
    auto next = std::chrono::steady_clock::now();
    for (int i = 0; i < polls && !gInterrupted; ++i) {
        if (i > 0) {
            // Like the window's timer: a slow poll is followed by the next at once, never by a burst.
            next = std::max(next + std::chrono::milliseconds(a.watchMs), std::chrono::steady_clock::now());
            SleepUntil(next);
            if (gInterrupted)
                break;
        }
        const DriveStatusPoll poll = PollDriveStatus(ctx.line(), form, reporter);
        if (poll.texts) {
            std::cout << poll.texts->currentPos << '\t' << poll.texts->objectPos << '\t'
                      << poll.texts->runState << '\t' << poll.texts->objectRpm << std::endl;
        } else {
            ctx.Check(poll.status, "status poll");
            if (poll.sendStatus == kStatusNotSent)
                break; // the request cannot go out: polling ends, as the window unchecks its box
        }
    }
    sigaction(SIGINT, &previous, nullptr);
    ctx.Disconnect();
}

CLI::App *AddValueCommand(CLI::App &app, const char *name, const char *help, const char *valueHelp,
                          std::string &value) {
    auto *cmd = app.add_subcommand(name, help);
    cmd->add_option("VALUE", value, valueHelp)->required();
    return cmd;
}

bool CheckInteger(CliContext &ctx, const std::string &text) {
    if (StrictInteger(text, std::numeric_limits<std::int32_t>::min(),
                      std::numeric_limits<std::int32_t>::max()))
        return true;
    ctx.Fail(kExitUsage, "value must be a 32-bit integer, not '" + text + "'");
    return false;
}

} // namespace

void AddDriveCommands(CLI::App &app, CliContext &ctx) {
    static DriveArgs a;

    auto *read =
        app.add_subcommand("read", "Read the drive's configuration registers into the parameter form");
    read->add_flag("--json", a.json, "print one JSON object, as `save` takes it");
    read->callback([&ctx] { RunRead(ctx, a); });

    auto *save = app.add_subcommand(
        "save", "Write the parameter form (JSON from `read --json`) and store it in flash");
    save->add_option("FILE", a.file, "parameter file, or - for standard input")->required();
    save->callback([&ctx] { RunSave(ctx, a); });

    app.add_subcommand("defaults", "Have the drive load its default parameters (4002 := 251)")
        ->callback([&ctx] { RunDefaults(ctx); });
    app.add_subcommand("home", "Find the zero switch (2000 := 1)")->callback([&ctx] {
        RunMotion(ctx, MotionCommand::kHome, "home", "");
    });
    app.add_subcommand("stop", "Stop the motor (2001 := 1)")->callback([&ctx] {
        RunMotion(ctx, MotionCommand::kStop, "stop", "");
    });
    struct Motion {
        const char *name;
        const char *help;
        MotionCommand command;
    };
    static const Motion kMoves[] = {
        {"position", "Move to position N (2002-2003)", MotionCommand::kPosition},
        {"forward", "Run forward by N (2004-2005)", MotionCommand::kForward},
        {"reverse", "Run backward by N (2006-2007)", MotionCommand::kReverse},
    };
    for (const Motion &m : kMoves) {
        AddValueCommand(app, m.name, m.help, "32-bit integer", a.value)->callback([&ctx, &m] {
            if (CheckInteger(ctx, a.value))
                RunMotion(ctx, m.command, m.name, a.value);
        });
    }
    AddValueCommand(app, "speed", "Change the running speed to RPM (2010-2011, float)",
                    "rpm, a decimal number", a.value)
        ->callback([&ctx] {
            if (StrictDecimal(a.value))
                RunMotion(ctx, MotionCommand::kChangeSpeed, "speed", a.value);
            else
                ctx.Fail(kExitUsage, "speed must be a decimal number, not '" + a.value + "'");
        });

    auto *status = app.add_subcommand("status", "Poll the status block: positions, run state, target speed");
    status->add_option("--watch", a.watchMs, "poll every MS milliseconds until interrupted")
        ->check(CLI::Range(1, 3600000));
    status->add_option("--count", a.count, "stop after N polls")->check(CLI::Range(1, 100000000));
    status->callback([&ctx] { RunStatus(ctx, a); });
}

} // namespace vexlor::cli

// vexlorctl raw read|write|write16|write32: one hand-made request, as the debug console sends it.
#include "cli/cli_context.h"
#include "cli/command_steps.h"
#include "cli/repeat_summary.h"
#include "cli/row_output.h"
#include "cli/run_output.h"
#include "commission/strict_number.h"
#include "console/console_transactions.h"
#include "modbus/register_values.h"
#include "modbus/transaction_status.h"
#include "serial/port_table.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace vexlor::cli {
namespace {

// Runs one request (or --repeat of them) on a connected line and sets the exit code.
// request and onSuccess get the drive's session.
void RunRequestForSlave(DriveSession &ctx, const std::string &what,
                        const std::function<ExchangeResult(DriveSession &)> &request,
                        const std::function<void(DriveSession &)> &onSuccess) {
    // A failed connect ends this drive's run before any request is sent.
    if (!ctx.Connect())
        return;
    RepeatSummary summary;
    ExchangeResult last;
    int sent = 0;
    bool gone = false;
    bool notSent = false; // a request the port would not take
    // The increment runs before gone is tested, so sent includes the request that found the line
    // gone: a loss on the third request leaves sent at 3.
    for (; sent < ctx.options.repeat && !gone; ++sent) {
        const auto start = RepeatSummary::Clock::now();
        last = request(ctx);
        // Kept across repeats, because last alone would forget an earlier request that the port
        // refused.
        notSent = notSent || last.status == kStatusNotSent;
        summary.Add(last.status, RepeatSummary::Clock::now() - start);
        // A line that is gone answers nothing at once: stop instead of failing hundreds of times a second.
        gone = !last.ok() && PortIsGone(ctx.line().slot);
    }
    // A single request reports its failure through Check below, so this message is for repeats
    // only.
    if (gone && ctx.options.repeat > 1)
        ctx.Fail(kExitDriveFailed, "the line " + ctx.options.port + " is gone (hung up or unplugged) after " +
                                       std::to_string(sent) + " of " + std::to_string(ctx.options.repeat) +
                                       " requests; the rest were not sent");
    // The reporting comes after Disconnect, so onSuccess has to work from data already received
    // and must not send anything.
    ctx.Disconnect();
    // Modbus drives do not answer a broadcast, so there is no reply to judge: the report rests on
    // whether the port took every request.
    if (ctx.broadcasting()) {
        ctx.ReportBroadcast(!notSent);
        return;
    }
    // Repeats are judged by the summary and not by the last request. onSuccess is not called here,
    // so a repeated read prints statistics and no register values.
    if (ctx.options.repeat > 1) {
        if (IsMachineFormat(ctx.options.format))
            PrintRows(ctx.out(), ctx.options.format,
                      Rows{{"ok", "failed", "meanMicros", "p99Micros"},
                           {{summary.ok(), summary.failed(), std::lround(summary.meanMicros()),
                             std::lround(summary.p99Micros())}}});
        else
            Printf(ctx.out(), "%s\n", summary.Line().c_str());
        // One failure is enough: 99 good requests out of 100 still fail the command.
        if (summary.failed() > 0)
            ctx.Fail(kExitDriveFailed, what + ": " + std::to_string(summary.failed()) + " of " +
                                           std::to_string(ctx.options.repeat) + " requests failed");
        return;
    }
    if (ctx.Check(last, what) && onSuccess)
        onSuccess(ctx);
}

// The same for each address of a --slave list in turn. A write (no onSuccess) may be broadcast.
void RunRequest(CliContext &ctx, const std::string &what,
                const std::function<ExchangeResult(DriveSession &)> &request,
                const std::function<void(DriveSession &)> &onSuccess) {
    ctx.ForEachSlave([&](DriveSession &drive) { RunRequestForSlave(drive, what, request, onSuccess); },
                     onSuccess ? CliContext::Broadcast::kRefused : CliContext::Broadcast::kAllowed);
}

// Checks the REG text and narrows it to 16 bits, which loses nothing after the range check. A bad
// text is reported here as a usage error, so callers only have to stop on an empty result.
std::optional<std::uint16_t> Register(CliContext &ctx, const std::string &text) {
    const auto v = StrictInteger(text, 0, 65535);
    if (!v)
        ctx.Fail(kExitUsage, "register must be a number from 0 to 65535, not '" + text + "'");
    return v ? std::optional<std::uint16_t>(static_cast<std::uint16_t>(*v)) : std::nullopt;
}

// A checked pair, ready to send: value holds the 16 bits of the register, whatever sign the text
// had.
struct RegisterValue {
    std::uint16_t reg;
    std::uint16_t value;
};

// REG and a one-register VALUE (signed or unsigned 16-bit); reports what is wrong.
std::optional<RegisterValue> RegisterAndValue16(CliContext &ctx, const RawArgs &a) {
    // Both texts are checked before the early return, so a bad register does not keep a bad value
    // from being reported.
    const auto reg = Register(ctx, a.reg);
    const auto value = StrictInteger(a.value, -32768, 65535);
    if (!value)
        ctx.Fail(kExitUsage, "value must be a number from -32768 to 65535, not '" + a.value + "'");
    if (!reg || !value)
        return std::nullopt;
    // The cast keeps the bits of a negative number: -1 becomes 65535 and -32768 becomes 32768.
    return RegisterValue{*reg, static_cast<std::uint16_t>(*value)};
}

// The parse only stores texts in a; the callback turns them into numbers, then hands RunRequest
// one function that sends and one that prints. ctx and a are captured by reference, so both must
// live until the parse has run the callback.
void AddRead(CLI::App &raw, CliContext &ctx, RawArgs &a) {
    auto *cmd = raw.add_subcommand("read", "Function 03: read COUNT holding registers from REG");
    cmd->add_option("REG", a.reg, "first register (decimal)")->required();
    cmd->add_option("COUNT", a.count, "number of registers, 1 to 125")->required();
    cmd->callback([&ctx, &a] {
        const auto reg = Register(ctx, a.reg);
        // 125 registers are the most that a function 03 reply can carry, as 250 data bytes.
        const auto count = StrictInteger(a.count, 1, 125);
        if (!count)
            ctx.Fail(kExitUsage, "count must be a number from 1 to 125, not '" + a.count + "'");
        // The machine format check comes last, so it runs only once both numbers are good.
        if (!reg || !count || !OneDriveForMachineFormat(ctx, "raw read"))
            return;
        FrameBuffer reply;
        const auto n = static_cast<std::uint16_t>(*count);
        RunRequest(
            ctx, "read",
            [&](DriveSession &drive) { return Read03(drive.line(), drive.slave(), *reg, n, reply); },
            [&](DriveSession &drive) {
                if (IsMachineFormat(drive.options.format)) {
                    Rows rows{{"register", "value"}, {}};
                    for (int i = 0; i < n; ++i)
                        rows.Add({*reg + i, ReplyWord(reply.data, i)});
                    PrintRows(drive.out(), drive.options.format, rows);
                    return;
                }
                for (int i = 0; i < n; ++i) {
                    const unsigned v = ReplyWord(reply.data, i);
                    // Register 8 holding 300 prints as "8 = 300 (0x012c)".
                    Printf(drive.out(), "%u = %u (0x%04x)\n", *reg + i, v, v);
                }
            });
    });
}

// Passes no onSuccess, which is what lets RunRequest allow a broadcast. The value is checked and
// converted before any drive is contacted, so a refused one sends nothing.
void AddWrite(CLI::App &raw, CliContext &ctx, RawArgs &a) {
    auto *cmd = raw.add_subcommand("write", "Function 06: write VALUE into register REG");
    cmd->add_option("REG", a.reg, "register (decimal)")->required();
    cmd->add_option("VALUE", a.value, "value, -32768 to 65535")->required();
    cmd->callback([&ctx, &a] {
        if (const auto rv = RegisterAndValue16(ctx, a))
            RunRequest(
                ctx, "write",
                [&](DriveSession &drive) { return Write06(drive.line(), drive.slave(), rv->reg, rv->value); },
                nullptr);
    });
}

// Takes the same checked pair as write, but sends it as a function 16 request with a register
// count of 1.
void AddWrite16(CLI::App &raw, CliContext &ctx, RawArgs &a) {
    auto *cmd = raw.add_subcommand("write16", "Function 16: write VALUE into the one register REG");
    cmd->add_option("REG", a.reg, "register (decimal)")->required();
    cmd->add_option("VALUE", a.value, "value, -32768 to 65535")->required();
    cmd->callback([&ctx, &a] {
        const auto rv = RegisterAndValue16(ctx, a);
        if (!rv)
            return;
        RunRequest(
            ctx, "write16",
            [&](DriveSession &drive) {
                // Built inside the function, so each repeat and each drive gets its own payload.
                FrameBuffer request;
                PutValue16(request, rv->value);
                return Write16(drive.line(), drive.slave(), rv->reg, 1, request);
            },
            nullptr);
    });
}

// Reduces either kind of VALUE to one 32-bit pattern, so the sending code does not depend on
// --float. With --float, 1.5 becomes 0x3fc00000; without it, -1 becomes 0xffffffff.
void AddWrite32(CLI::App &raw, CliContext &ctx, RawArgs &a) {
    auto *cmd = raw.add_subcommand("write32",
                                   "Function 16: write a 32-bit VALUE into REG and REG+1 (high word first)");
    cmd->add_option("REG", a.reg, "first register (decimal)")->required();
    cmd->add_option("VALUE", a.value, "integer (-2147483648 to 4294967295), or a decimal with --float")
        ->required();
    cmd->add_flag("--float", a.asFloat, "send VALUE as an IEEE 754 single-precision float");
    cmd->callback([&ctx, &a] {
        const auto reg = Register(ctx, a.reg);
        std::optional<std::uint32_t> pattern;
        if (a.asFloat) {
            if (const auto f = StrictFloat(a.value))
                pattern = FloatBits(*f);
        } else if (const auto i = StrictInteger(a.value, -2147483648LL, 4294967295LL)) {
            pattern = static_cast<std::uint32_t>(*i);
        }
        // pattern is still empty when either conversion failed; asFloat then picks the wording of
        // the error.
        if (!pattern)
            ctx.Fail(kExitUsage,
                     std::string("value must be ") +
                         (a.asFloat ? "a decimal number, finite in single precision" : "a 32-bit integer") +
                         ", not '" + a.value + "'");
        if (!reg || !pattern)
            return;
        RunRequest(
            ctx, "write32",
            [&](DriveSession &drive) {
                FrameBuffer request;
                PutValue32(request, *pattern);
                // The count of 2 covers both halves of the pattern: REG 100 writes registers 100
                // and 101.
                return Write16(drive.line(), drive.slave(), *reg, 2, request);
            },
            nullptr);
    });
}

// Whether words ask for help: --help, or -h alone or among other flags.
bool AsksForHelp(const std::vector<std::string> &words) {
    // An 'h' anywhere in a single-dash word counts, so -qh matches. A false match such as -pchip
    // only costs building parsers that the run does not need.
    return std::any_of(words.begin(), words.end(), [](const std::string &word) {
        return word == "--help" ||
               (word.size() > 1 && word[0] == '-' && word[1] != '-' && word.find('h') != std::string::npos);
    });
}

} // namespace

void AddRawCommands(CLI::App &app, CliContext &ctx, RawArgs &args, const std::vector<std::string> *wordsAfter) {
    auto *raw = app.add_subcommand("raw", "Hand-made requests, sent as the debug console sends them");
    // Exactly one request must follow, so the parser refuses a bare "raw".
    raw->require_subcommand(1);
    struct Request {
        const char *name;
        void (*add)(CLI::App &, CliContext &, RawArgs &);
    };
    // Each name must equal the one its function gives to add_subcommand, because the words are
    // matched against this table to decide which parsers exist.
    static const Request kRequests[] = {{"read", AddRead}, {"write", AddWrite}, {"write16", AddWrite16},
                                        {"write32", AddWrite32}};
    // A one-shot run pays for every parser it builds; the help of raw and the nearest-name advice for
    // a mistyped request need them all.
    const auto named = [wordsAfter](const Request &request) {
        // Looks at every word, whatever its place: an option's value spelt like a request just
        // builds one parser more.
        return wordsAfter && std::find(wordsAfter->begin(), wordsAfter->end(), request.name) != wordsAfter->end();
    };
    // "read 0 2" builds the read parser alone. "raed 0 2" names no request, so all of them are
    // built, as they are when wordsAfter is null or help is asked for.
    const bool some = wordsAfter && !AsksForHelp(*wordsAfter) &&
                      std::any_of(std::begin(kRequests), std::end(kRequests), named);
    for (const Request &request : kRequests)
        if (!some || named(request))
            request.add(*raw, ctx, args);
}

} // namespace vexlor::cli

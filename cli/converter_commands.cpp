// vexlorctl hex2float / float2hex: the debug console's register value converter. The console converts
// whatever it is given; here a text that is not exactly four bytes or one finite float is refused with
// what the console would have taken, so a script never gets a silent 00 00 00 00.
#include "cli/cli_context.h"
#include "commission/strict_number.h"
#include "console/value_converter.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <sstream>

namespace vexlor::cli {
namespace {

std::string PatternBytes(std::uint32_t pattern) {
    char text[16];
    std::snprintf(text, sizeof text, "%02x %02x %02x %02x", static_cast<unsigned>(pattern >> 24),
                  static_cast<unsigned>(pattern >> 16 & 0xFF), static_cast<unsigned>(pattern >> 8 & 0xFF),
                  static_cast<unsigned>(pattern & 0xFF));
    return text;
}

std::vector<std::string> Tokens(const std::string &text) {
    std::istringstream in(text);
    std::vector<std::string> tokens;
    for (std::string token; in >> token;)
        tokens.push_back(token);
    return tokens;
}

bool IsHexByte(const std::string &token) {
    return !token.empty() && token.size() <= 2 &&
           token.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}

void RunHexToFloat(CliContext &ctx, const std::string &hexText) {
    const HexToFloatResult r = HexToFloat(hexText);
    std::printf("%s\n", r.floatText.c_str());
    for (const std::string &bad : r.badTokens)
        ctx.Fail(kExitUsage, "'" + bad + "' is not a hexadecimal byte (counted as " +
                                 (HexStrToInt(bad) == -1 ? "ff" : "fe") + ")");
    if (!r.badTokens.empty())
        return;
    const std::vector<std::string> tokens = Tokens(hexText);
    bool bytes = tokens.size() == 4;
    for (const std::string &token : tokens)
        bytes = bytes && IsHexByte(token);
    if (!bytes)
        ctx.Fail(kExitUsage, "took " + PatternBytes(r.pattern) + " from " + std::to_string(tokens.size()) +
                                 (tokens.size() == 1 ? " token" : " tokens") +
                                 " (at most four, each its low 8 bits): give four bytes of one or two hex "
                                 "digits separated by spaces, most significant first, e.g. \"3f 80 00 00\"");
}

void RunFloatToHex(CliContext &ctx, const std::string &floatText) {
    if (StrictFloat(floatText)) {
        std::printf("%s\n", FloatToHex(floatText).c_str());
        return;
    }
    const bool decimal = StrictDecimal(floatText).has_value();
    ctx.Fail(kExitUsage,
             "'" + floatText + "' is " +
                 (decimal ? "beyond single precision" : "not a decimal number (digits, point, exponent)") +
                 "; the console would take it as " + FloatToHex(floatText));
}

} // namespace

void AddConverterCommands(CLI::App &app, CliContext &ctx, ConverterArgs &args) {
    auto *h2f = app.add_subcommand("hex2float",
                                   "Four hex bytes, most significant first, to a float (\"3f 80 00 00\")");
    h2f->add_option("HEX", args.hexText, "the bytes, separated by spaces; quote them")->required();
    h2f->callback([&ctx, &args] { RunHexToFloat(ctx, args.hexText); });
    auto *f2h = app.add_subcommand("float2hex", "A float to its four hex bytes, most significant first");
    f2h->add_option("FLOAT", args.floatText, "the decimal number, finite in single precision")->required();
    f2h->callback([&ctx, &args] { RunFloatToHex(ctx, args.floatText); });
}

} // namespace vexlor::cli

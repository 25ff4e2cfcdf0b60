// vexlorctl hex2float / float2hex: the debug console's register value converter. The console converts
// whatever it is given; here a text that is not exactly four bytes or one finite float is refused with
// what the console would have taken, so a script never gets a silent 00 00 00 00. The float is printed
// exactly, as the shortest text that reads back as the same float; the window keeps its two decimals.
#include "cli/cli_context.h"
#include "cli/row_output.h"
#include "cli/run_output.h"
#include "commission/strict_number.h"
#include "console/value_converter.h"
#include "modbus/register_values.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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

// One or two hex digits, after an optional sign: the console's own reading of a byte ("+3f" is 3f,
// "-3f" the byte c1).
bool IsHexByte(const std::string &token) {
    const std::size_t digits = !token.empty() && (token[0] == '+' || token[0] == '-') ? 1 : 0;
    const std::string rest = token.substr(digits);
    return !rest.empty() && rest.size() <= 2 &&
           rest.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}

// The shortest decimal text that reads back as the same float ("1.234", not the window's "1.23").
std::string ExactText(std::uint32_t pattern) {
    const float value = FloatFromBits(pattern);
    char text[64];
    const auto r = std::to_chars(text, text + sizeof text, value);
    return std::string(text, r.ptr);
}

// The two forms of a value: the text for people is the other form alone; the machine row holds both,
// the float as a JSON number with the digits of its exact text (null when it is not finite).
void PrintConversion(CliContext &ctx, const std::string &bytes, const std::string &value, bool toFloat) {
    if (!IsMachineFormat(ctx.options.format)) {
        ctx.out() << (toFloat ? value : bytes) << '\n';
        return;
    }
    const double number = std::strtod(value.c_str(), nullptr);
    PrintRows(ctx.out(), ctx.options.format,
              Rows{{"bytes", "value"},
                   {{bytes, std::isfinite(number) ? nlohmann::json(number) : nlohmann::json()}}});
}

// A text refused here prints nothing on standard output: a script reading the value gets no number
// that is not the value.
void RunHexToFloat(CliContext &ctx, const std::string &hexText) {
    const HexToFloatResult r = HexToFloat(hexText);
    for (const std::string &bad : r.badTokens)
        ctx.Fail(kExitUsage, "'" + bad + "' is not a hexadecimal byte (the console counts it as " +
                                 (HexStrToInt(bad) == -1 ? "ff" : "fe") + ")");
    if (!r.badTokens.empty())
        return;
    const std::vector<std::string> tokens = Tokens(hexText);
    bool bytes = tokens.size() == 4;
    for (const std::string &token : tokens)
        bytes = bytes && IsHexByte(token);
    if (!bytes) {
        ctx.Fail(kExitUsage, "the console would take " + PatternBytes(r.pattern) + " from " +
                                 std::to_string(tokens.size()) + (tokens.size() == 1 ? " token" : " tokens") +
                                 " (at most four, each its low 8 bits): give four bytes of one or two hex "
                                 "digits separated by spaces, most significant first, e.g. \"3f 80 00 00\"");
        return;
    }
    PrintConversion(ctx, PatternBytes(r.pattern), ExactText(r.pattern), true);
}

void RunFloatToHex(CliContext &ctx, const std::string &floatText) {
    if (const auto value = StrictFloat(floatText)) {
        PrintConversion(ctx, FloatToHex(floatText), ExactText(FloatBits(*value)), false);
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
    h2f->footer("Prints the exact value, the shortest text that reads back as the same float: "
                "vexlorctl hex2float \"3f 9d f3 b6\" prints 1.234.");
    h2f->callback([&ctx, &args] { RunHexToFloat(ctx, args.hexText); });
    auto *f2h = app.add_subcommand("float2hex", "A float to its four hex bytes, most significant first");
    f2h->add_option("FLOAT", args.floatText, "the decimal number, finite in single precision")->required();
    f2h->callback([&ctx, &args] { RunFloatToHex(ctx, args.floatText); });
}

} // namespace vexlor::cli

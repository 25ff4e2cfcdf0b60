// vexlorctl hex2float / float2hex: the debug console's register value converter.
#include "cli/cli_context.h"
#include "console/value_converter.h"

#include <CLI/CLI.hpp>

#include <cstdio>

namespace vexlor::cli {

void AddConverterCommands(CLI::App &app, CliContext &ctx, ConverterArgs &args) {
    auto *h2f = app.add_subcommand("hex2float",
                                   "Four hex bytes, most significant first, to a float (\"3f 80 00 00\")");
    h2f->add_option("HEX", args.hexText, "the bytes, separated by spaces; quote them")->required();
    h2f->callback([&ctx, &args] {
        const HexToFloatResult r = HexToFloat(args.hexText);
        std::printf("%s\n", r.floatText.c_str());
        for (const std::string &bad : r.badTokens)
            ctx.Fail(kExitUsage, "'" + bad + "' is not a hexadecimal byte (counted as " +
                                     (HexStrToInt(bad) == -1 ? "ff" : "fe") + ")");
    });
    auto *f2h = app.add_subcommand("float2hex", "A float to its four hex bytes, most significant first");
    f2h->add_option("FLOAT", args.floatText, "the decimal number")->required();
    f2h->callback([&args] { std::printf("%s\n", FloatToHex(args.floatText).c_str()); });
}

} // namespace vexlor::cli

#pragma once
// Numeric command-line options read by the strict number rule (strict_number.h) instead of the parser's
// own conversion, which would take "0x2580", "011" or "1e3" as numbers.

#include <string>

namespace CLI {
class App;
class Option;
} // namespace CLI

namespace vexlor::cli {

// Adds an option NAME whose value must be a whole decimal number in [min, max]. The value goes into
// target, and given (when not null) is set, when the option is parsed; any other text ends the parse as
// a usage error (exit 2) that names the option, the text and the range. Returns the option.
CLI::Option *AddStrictIntOption(CLI::App &cmd, const std::string &name, int &target, int min, int max,
                                const std::string &help, bool *given = nullptr);

} // namespace vexlor::cli

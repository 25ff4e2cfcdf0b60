#pragma once
// Numeric command-line options read by the strict number rule (common/text_number.h) instead of the
// parser's own conversion, which would take "0x2580", "011" or "1e3" as numbers.

#include <optional>
#include <string>

namespace CLI {
class App;
class Option;
} // namespace CLI

namespace vexlor::cli {

// text as a whole decimal number in [min, max], or nothing with problem set to the line that names
// where the text came from: "--baud: must be a whole number from 50 to 4000000, not '0x2580'".
std::optional<int> StrictIntValue(const std::string &name, const std::string &text, int min, int max,
                                  std::string &problem);

// Adds an option NAMES ("--count", or "-b,--baud" with a short name) whose value must be a whole
// decimal number in [min, max]. The value goes into target, and given (when not null) is set, when the
// option is parsed; any other text ends the parse as a usage error (exit 2) that names the long option,
// the text and the range. Returns the option.
CLI::Option *AddStrictIntOption(CLI::App &cmd, const std::string &names, int &target, int min, int max,
                                const std::string &help, bool *given = nullptr);

} // namespace vexlor::cli

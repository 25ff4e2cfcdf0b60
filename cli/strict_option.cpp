/*
 * Turns option text into bounded whole numbers. A callback registered with the parser passes the
 * text to StrictIntValue, and its problem text becomes the usage error.
 */
#include "cli/strict_option.h"

#include "commission/strict_number.h"

#include <CLI/CLI.hpp>

namespace vexlor::cli {

std::optional<int> StrictIntValue(const std::string &name, const std::string &text, int min, int max,
                                  std::string &problem) {
    const auto value = StrictInteger(text, min, max);
    if (!value) {
        problem = name + ": must be a whole number from " + std::to_string(min) + " to " +
                  std::to_string(max) + ", not '" + text + "'";
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

CLI::Option *AddStrictIntOption(CLI::App &cmd, const std::string &names, int &target, int min, int max,
                                const std::string &help, bool *given) {
    // Without a comma rfind gives npos, and npos + 1 wraps to 0, so "--count" is kept whole.
    const std::string name = names.substr(names.rfind(',') + 1); // "-b,--baud": named --baud
    // The callback runs during the later parse, so target and given must still exist then; name,
    // min and max are copies.
    auto store = [&target, given, name, min, max](const std::string &text) {
        std::string problem;
        const auto value = StrictIntValue(name, text, min, max, problem);
        if (!value)
            throw CLI::ValidationError(problem);
        target = *value;
        if (given)
            *given = true;
    };
    return cmd.add_option_function<std::string>(names, store, help)->type_name("N");
}

} // namespace vexlor::cli

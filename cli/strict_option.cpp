#include "cli/strict_option.h"

#include "commission/strict_number.h"

#include <CLI/CLI.hpp>

namespace vexlor::cli {

CLI::Option *AddStrictIntOption(CLI::App &cmd, const std::string &name, int &target, int min, int max,
                                const std::string &help, bool *given) {
    auto store = [&target, given, name, min, max](const std::string &text) {
        const auto value = StrictInteger(text, min, max);
        if (!value)
            throw CLI::ValidationError(name, "must be a whole number from " + std::to_string(min) + " to " +
                                                 std::to_string(max) + ", not '" + text + "'");
        target = static_cast<int>(*value);
        if (given)
            *given = true;
    };
    return cmd.add_option_function<std::string>(name, store, help)->type_name("N");
}

} // namespace vexlor::cli

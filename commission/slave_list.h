#pragma once
// Lists of numbers on the command line: "1,2,5", "1-8", "1-3,7" for slave addresses, "9600,19200" for
// baud rates. Strict: a script that mistypes a list hears about it before anything is sent.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vexlor {

// Items separated by commas; each item a whole number in [min, max] or, with ranges, "A-B" with A <= B.
// Blanks around items are allowed. Returns the numbers in the order given, or nothing with error set
// (an empty item, a word, a number out of range, a falling range, a number given twice).
std::optional<std::vector<std::int64_t>> ParseNumberList(const std::string &text, std::int64_t min,
                                                         std::int64_t max, bool ranges, std::string &error);

// Whether a --slave text asks for a list (a comma, or a '-' after the first character). A text that
// does not is one address (commission/slave_address.h has the rule for both).
bool IsSlaveListText(const std::string &text);

} // namespace vexlor

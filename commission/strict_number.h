#pragma once
// Command-line numbers and lists of them are checked strictly: a script that passes a wrong word or
// mistypes a list should hear about it before anything is sent, not send register 0. A single number is
// read by the strict rule of common/text_number.h (StrictInteger, StrictDecimal, StrictFloat), the same
// one the window's fields use.

#include "common/text_number.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vexlor {

// A list: "1,2,5", "1-8", "1-3,7" for slave addresses, "9600,19200" for baud rates. Items separated by
// commas; each item a whole number in [min, max] (StrictInteger) or, with ranges, "A-B" with A <= B.
// Blanks around items are allowed. Returns the numbers in the order given, or nothing with error set (an
// empty item, a word, a number out of range, a falling range, a number given twice).
std::optional<std::vector<std::int64_t>> ParseNumberList(const std::string &text, std::int64_t min,
                                                         std::int64_t max, bool ranges, std::string &error);

} // namespace vexlor

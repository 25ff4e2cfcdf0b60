// The command line's number lists (--slave 1-3,7; scan's --baud 9600,19200) on arbitrary text, checked
// against a small reference reading of the same grammar: items separated by commas, each a whole number
// (blanks around it, at most one sign) in [min, max], or with ranges "A-B" with A <= B; no number twice.
// Both must accept the same texts and give the same numbers in the same order. The --slave rule on
// top of it (1 to 247; 248 to 255 with --any-address; 0 alone with --broadcast) is checked the same
// way, and an accepted address list reads back the same when written out again.
#include "commission/slave_address.h"
#include "commission/strict_number.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace vexlor;

void Require(bool condition) {
    if (!condition)
        __builtin_trap();
}

bool Blank(char c) {
    return c == ' ' || c == '\t';
}

bool Digit(char c) {
    return c >= '0' && c <= '9';
}

// One number at text[at]: an optional sign, then digits. Its value saturates far beyond any limit.
std::optional<std::int64_t> ReferenceNumber(const std::string &text, std::size_t &at) {
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    if (at >= text.size() || !Digit(text[at]))
        return std::nullopt;
    std::int64_t value = 0;
    for (; at < text.size() && Digit(text[at]); ++at)
        value = std::min<std::int64_t>(value * 10 + (text[at] - '0'), std::int64_t{1} << 40);
    return negative ? -value : value;
}

void SkipBlanks(const std::string &text, std::size_t &at) {
    while (at < text.size() && Blank(text[at]))
        ++at;
}

std::optional<std::vector<std::int64_t>> ReferenceList(const std::string &text, std::int64_t min,
                                                       std::int64_t max, bool ranges) {
    std::vector<std::int64_t> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string item = text.substr(start, comma - start);
        std::size_t at = 0;
        SkipBlanks(item, at);
        const auto low = ReferenceNumber(item, at);
        SkipBlanks(item, at);
        std::optional<std::int64_t> high = low;
        if (ranges && at < item.size() && item[at] == '-') {
            ++at;
            SkipBlanks(item, at);
            high = ReferenceNumber(item, at);
            SkipBlanks(item, at);
        }
        if (!low || !high || at != item.size() || *low < min || *low > max || *high < min || *high > max ||
            *low > *high)
            return std::nullopt;
        for (std::int64_t n = *low; n <= *high; ++n) {
            if (std::find(out.begin(), out.end(), n) != out.end())
                return std::nullopt;
            out.push_back(n);
        }
        if (comma == text.size())
            return out;
        start = comma + 1;
    }
}

void CheckAgainstReference(const std::string &text, std::int64_t min, std::int64_t max, bool ranges) {
    std::string error;
    const auto list = ParseNumberList(text, min, max, ranges, error);
    const auto reference = ReferenceList(text, min, max, ranges);
    Require(list.has_value() == reference.has_value());
    Require(list.has_value() || !error.empty()); // a refusal always says why
    if (list)
        Require(*list == *reference);
}

// The address rule by the reference: a list (a comma, or a '-' after the first non-blank character)
// of addresses 1 to 247, 248 to 255 only with anyAddress; 0 only on its own and only with broadcast.
std::optional<std::vector<std::int64_t>> ReferenceAddresses(const std::string &text,
                                                            const AddressRule &rule) {
    const std::size_t first = text.find_first_not_of(" \t");
    const bool list = text.find(',') != std::string::npos ||
                      (first != std::string::npos && text.find('-', first + 1) != std::string::npos);
    const auto values = ReferenceList(text, 0, 255, list);
    if (!values)
        return std::nullopt;
    for (const std::int64_t v : *values)
        if ((v == 0 && (list || !rule.broadcast)) || (v > 247 && !rule.anyAddress))
            return std::nullopt;
    return values;
}

void CheckSlaveAddresses(const std::string &text, const AddressRule &rule) {
    std::string error;
    const auto list = ParseSlaveAddresses(text, rule, error);
    const auto reference = ReferenceAddresses(text, rule);
    Require(list.has_value() == reference.has_value());
    if (!list) {
        Require(!error.empty()); // a refusal always says why
        return;
    }
    Require(!list->empty());
    Require(std::vector<std::int64_t>(list->begin(), list->end()) == *reference);
    // Written out again, the list reads back the same.
    std::string written;
    for (const std::uint8_t address : *list)
        written += (written.empty() ? "" : ",") + std::to_string(address);
    const auto again = ParseSlaveAddresses(written, rule, error);
    Require(again && *again == *list);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size > 4096) // a command-line argument; longer texts only slow the search down
        return 0;
    const std::string text(reinterpret_cast<const char *>(data), size);
    for (const bool broadcast : {false, true})
        for (const bool anyAddress : {false, true})
            CheckSlaveAddresses(text, AddressRule{broadcast, anyAddress});
    CheckAgainstReference(text, 0, 255, true);       // the numbers of a --slave list
    CheckAgainstReference(text, 1, 247, true);       // addresses of single drives
    CheckAgainstReference(text, 50, 4000000, false); // scan's baud rates
    return 0;
}

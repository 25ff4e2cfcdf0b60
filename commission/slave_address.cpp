/*
 * Turns the text of a slave address or a list of them into bytes, or into an error sentence.
 * IsSlaveListText chooses the path: a single address goes through ParseSlaveAddress, a list
 * through ParseNumberList and then number by number through RefusalOf. The caller gets all the
 * addresses or none.
 */
#include "commission/slave_address.h"

#include "commission/strict_number.h"

namespace vexlor {
namespace {

std::string RuleText() {
    return "use a decimal number from 1 to 247 (248 to 255 with --any-address; 0, the broadcast, with "
           "--broadcast and only for a write)";
}

// Why an address that is a number is still refused; empty when the rule allows it.
std::string RefusalOf(std::int64_t address, const AddressRule &rule) {
    if (address == kBroadcastAddress && !rule.broadcast)
        return "address 0 is the broadcast: every drive on the line obeys it and none answers; add "
               "--broadcast to send a write to all of them";
    if (address > kLastDriveAddress && !rule.anyAddress)
        return "address " + std::to_string(address) +
               " is reserved on a Modbus line (248 to 255); add --any-address if the drive uses it";
    return {};
}

} // namespace

std::optional<std::uint8_t> ParseSlaveAddress(const std::string &text, const AddressRule &rule,
                                              std::string &error) {
    // The bounds are the full 0 to 255, so that 0 and 248 to 255 get as far as RefusalOf and its
    // more exact sentences; 256 fails here with the general one.
    const auto value = StrictInteger(text, kBroadcastAddress, kLastAnyAddress);
    if (!value) {
        error = "'" + text + "' is not a slave address: " + RuleText();
        return std::nullopt;
    }
    const std::string refusal = RefusalOf(*value, rule);
    if (!refusal.empty()) {
        error = refusal;
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(*value);
}

std::optional<std::vector<std::uint8_t>> ParseSlaveAddresses(const std::string &text, const AddressRule &rule,
                                                             std::string &error) {
    if (!IsSlaveListText(text)) {
        const auto one = ParseSlaveAddress(text, rule, error);
        if (!one)
            return std::nullopt;
        return std::vector<std::uint8_t>{*one};
    }
    std::string listError;
    // 0 is let through so that the loop below can refuse it with its own sentence; "0-3" fails
    // there even when rule.broadcast is set.
    const auto numbers = ParseNumberList(text, kBroadcastAddress, kLastAnyAddress, true, listError);
    if (!numbers) {
        error = listError + ": " + RuleText();
        return std::nullopt;
    }
    std::vector<std::uint8_t> out;
    for (const std::int64_t n : *numbers) {
        if (n == kBroadcastAddress) {
            error = "address 0, the broadcast, reaches every drive: give it on its own, not in a list";
            return std::nullopt;
        }
        // One refused address drops the whole list: "246-248" without anyAddress returns nothing,
        // although 246 and 247 are already in out.
        const std::string refusal = RefusalOf(n, rule);
        if (!refusal.empty()) {
            error = refusal;
            return std::nullopt;
        }
        out.push_back(static_cast<std::uint8_t>(n));
    }
    return out;
}

bool IsSlaveListText(const std::string &text) {
    // Starting from the first non-blank makes the dash of " -1" a sign, so that text counts as one
    // address, while "1-8" has its dash later and is a list.
    const auto first = text.find_first_not_of(" \t");
    return text.find(',') != std::string::npos ||
           (first != std::string::npos && text.find('-', first + 1) != std::string::npos);
}

} // namespace vexlor

#pragma once
// The one rule for slave addresses typed on the command line or found in a parameter file: nothing
// reaches a drive the operator did not name. A text is a decimal number (blanks around it allowed,
// nothing else): 1 to 247 are the addresses of single drives. 0 is the broadcast, which every drive
// obeys and none answers: only with --broadcast, and only for a write. 248 to 255 are reserved on a
// Modbus line but some drives use them: only with --any-address. Anything else ("256", "abc", "",
// "0x05", "-1") is refused; the caller exits 2 with nothing sent.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vexlor {

constexpr int kBroadcastAddress = 0;
constexpr int kFirstDriveAddress = 1;
constexpr int kLastDriveAddress = 247;
constexpr int kLastAnyAddress = 255;

// What the operator allowed on the command line.
struct AddressRule {
    bool broadcast = false;  // --broadcast: address 0 (the caller allows it only for a write)
    bool anyAddress = false; // --any-address: 248 to 255 as well
};

// One address. Returns it, or nothing with error set to a sentence naming the text and the rule
// ("'256' is not a slave address: ...").
std::optional<std::uint8_t> ParseSlaveAddress(const std::string &text, const AddressRule &rule,
                                              std::string &error);

// Whether a --slave text asks for a list (a comma, or a '-' after the first character). A text that
// does not is one address.
bool IsSlaveListText(const std::string &text);

// A --slave text: one address, or a list "1,2,5", "1-8", "1-3,7" (ranges rising, no address twice).
// Every address follows the rule; the broadcast is one address on its own, never part of a list.
// Returns the addresses in the order given, or nothing with error set.
std::optional<std::vector<std::uint8_t>> ParseSlaveAddresses(const std::string &text, const AddressRule &rule,
                                                             std::string &error);

} // namespace vexlor

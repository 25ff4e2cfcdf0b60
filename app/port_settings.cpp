#include "app/port_settings.h"

#include "common/text_number.h"

#include <array>

namespace vexlor::app {

const char *const kSettingsFile = "config.ini";
const char *const kPortSection = "PortConfig";
const char *const kPortKey = "port";
const char *const kBaudSection = "BaudRateConfig";
const char *const kBaudKey = "BaudRate";
const char *const kDefaultPortText = "1";
const char *const kDefaultBaudText = "9600";

namespace {

struct BaudEntry {
    const char *entryText;  // shown in the list; the port opens at this rate
    const char *storedText; // written to the file
    int storedNumber;       // what the file's text must read as to select the entry
};

// The sixth entry is stored as "15200", and the load maps 15200 back to it.
constexpr std::array<BaudEntry, kBaudEntryCount> kBaudEntries{{
    {"2400", "2400", 2400},
    {"4800", "4800", 4800},
    {"9600", "9600", 9600},
    {"19200", "19200", 19200},
    {"38400", "38400", 38400},
    {"115200", "15200", 15200},
}};

bool ValidBaudIndex(int index) {
    return index >= 0 && index < kBaudEntryCount;
}

} // namespace

std::string PortEntryText(int index) {
    return "COM" + std::to_string(index + 1);
}

std::string BaudEntryText(int index) {
    return ValidBaudIndex(index) ? kBaudEntries[index].entryText : "";
}

std::optional<int> PortIndexFromText(std::string_view text) {
    const std::int32_t n = ParseInt(text);
    if (n <= 0)
        return std::nullopt;
    return n - 1;
}

std::string PortTextFromIndex(int selectedIndex) {
    return std::to_string(selectedIndex + 1);
}

std::optional<int> BaudIndexFromText(std::string_view text) {
    const std::int32_t b = ParseInt(text);
    for (int i = 0; i < kBaudEntryCount; ++i)
        if (kBaudEntries[i].storedNumber == b)
            return i;
    return std::nullopt;
}

std::optional<std::string> BaudTextFromIndex(int index) {
    if (!ValidBaudIndex(index))
        return std::nullopt;
    return std::string(kBaudEntries[index].storedText);
}

} // namespace vexlor::app

#pragma once
// The connection row's lists and the settings file: the texts of the port and baud-rate entries, and
// the conversions between the file's texts, the list indexes and the numbers the port is opened with.
// All of it works without a window.

#include <optional>
#include <string>
#include <string_view>

namespace vexlor::app {

// The settings file in the working directory, its sections and keys.
extern const char *const kSettingsFile;    // "config.ini"
extern const char *const kPortSection;     // "PortConfig"
extern const char *const kPortKey;         // "port"
extern const char *const kBaudSection;     // "BaudRateConfig"
extern const char *const kBaudKey;         // "BaudRate"
extern const char *const kDefaultPortText; // "1", written when the file has no port
extern const char *const kDefaultBaudText; // "9600", written when the file has a port but no rate

constexpr int kPortEntryCount = 30; // COM1..COM30
constexpr int kBaudEntryCount = 6;
constexpr int kDefaultPortIndex = 0;
constexpr int kDefaultBaudIndex = 2; // "9600"

// Entry text of port list entry index (0..29): "COM" and index + 1.
std::string PortEntryText(int index);
// Entry text of baud list entry index (0..5); empty outside.
std::string BaudEntryText(int index);

// The port list index that the file's port text selects: the text's number n - 1, or nothing when n is
// 0 or negative (the file's port is then ignored). A number above 30 gives an index past the list.
std::optional<int> PortIndexFromText(std::string_view text);
// The port text the file takes for the list's selected index: index + 1 ("0" with no selection).
std::string PortTextFromIndex(int selectedIndex);

// The baud list index of the file's rate text, or nothing for a text that is not one of the six
// stored texts. The sixth entry is stored as "15200".
std::optional<int> BaudIndexFromText(std::string_view text);
// The stored text of baud list entry index, or nothing outside 0..5 (a typed rate has no stored text).
std::optional<std::string> BaudTextFromIndex(int index);

} // namespace vexlor::app

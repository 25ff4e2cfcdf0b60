#pragma once
// A small INI file reader and writer with the semantics of the platform's private-profile functions:
// bracketed section names, key=value lines, sections and keys compared without regard to ASCII case.
// No window code.

#include <cstddef>
#include <string>
#include <string_view>

namespace vexlor::app {

// Values are read into a buffer of 100 characters, terminator included.
constexpr std::size_t kIniValueMaxChars = 99;

// The value of key in section, or an empty text when the file, the section or the key is missing.
// Blanks around the value and one pair of matching quotes around it are removed; the value is cut to
// kIniValueMaxChars characters (UTF-16 units, as the platform counts them; a character is never split).
std::string IniReadString(const std::string &path, std::string_view section, std::string_view key);

// Sets key in section to value: an existing key line is rewritten in place, a new key is added at the
// end of its section, a new section at the end of the file; every other line is kept as it was. The file
// is created by the first write. The new file replaces the old one in one step (a temporary file in the
// same folder, renamed over it), so a crash leaves either the old or the new file. A file reached
// through a symbolic link is written at the link's target only when that is a regular file of this
// user; a link to anything else is left alone and nothing is written. Returns false when the file could
// not be written (the old file is then untouched).
bool IniWriteString(const std::string &path, std::string_view section, std::string_view key,
                    std::string_view value);

} // namespace vexlor::app

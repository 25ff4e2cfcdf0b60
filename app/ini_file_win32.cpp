// The settings file on Windows: the platform's private-profile functions do the reading and writing,
// so the file is exactly what every other Windows program sees in it. A relative path such as
// ".\config.ini" names the file in the working directory.
#include "app/ini_file.h"

#include "common/utf16.h"

#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>

#include <string>

namespace vexlor::app {
namespace {

// The platform looks for a file name without a folder in the Windows folder: ".\" keeps the working
// directory, as the settings file's own name ".\config.ini" does.
std::wstring ProfilePath(const std::string &path) {
    std::wstring wide = Widen(path);
    if (wide.find_first_of(L"\\/:") == std::wstring::npos)
        wide.insert(0, L".\\");
    return wide;
}

} // namespace

std::string IniReadString(const std::string &path, std::string_view section, std::string_view key) {
    // The buffer of 100 characters, terminator included; no default, so a missing key reads as empty.
    wchar_t buffer[kIniValueMaxChars + 1] = {};
    const std::wstring file = ProfilePath(path);
    const DWORD n = GetPrivateProfileStringW(Widen(section).c_str(), Widen(key).c_str(), L"", buffer,
                                             static_cast<DWORD>(kIniValueMaxChars + 1), file.c_str());
    std::size_t length = n;
    // A value cut at the buffer's end keeps whole characters.
    if (length == kIniValueMaxChars && buffer[length - 1] >= 0xD800 && buffer[length - 1] <= 0xDBFF)
        --length;
    return Narrow(std::wstring_view(buffer, length));
}

bool IniWriteString(const std::string &path, std::string_view section, std::string_view key,
                    std::string_view value) {
    const std::wstring file = ProfilePath(path);
    return WritePrivateProfileStringW(Widen(section).c_str(), Widen(key).c_str(), Widen(value).c_str(),
                                      file.c_str()) != FALSE;
}

} // namespace vexlor::app

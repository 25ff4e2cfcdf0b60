/*
 * Converts in two calls each way: the first only asks for the length, the second fills a string of
 * that size.
 */
#include "common/utf16.h"

#include <windows.h>

namespace vexlor {

std::wstring Widen(std::string_view text) {
    // The system call treats a length of 0 as an error, so an empty text never reaches it.
    if (text.empty())
        return {};
    // Passing the length means text needs no terminating zero, and n then counts none either.
    const int size = static_cast<int>(text.size());
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    if (n <= 0)
        return {};
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), n);
    return wide;
}

std::string Narrow(std::wstring_view text) {
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    if (n <= 0)
        return {};
    std::string narrow(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), n, nullptr, nullptr);
    return narrow;
}

} // namespace vexlor

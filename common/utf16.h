#pragma once
// UTF-8 std::string <-> UTF-16 std::wstring for the Windows files: the core keeps UTF-8, the system's
// wide calls (CreateFileW, the window layer, profile files) take UTF-16. Built only for Windows.

#include <string>
#include <string_view>

namespace vexlor {

// The UTF-16 form of text. Invalid UTF-8 sequences become U+FFFD, as the system's conversion does;
// an empty text, or one the system cannot convert at all, gives an empty result. No error is reported.
std::wstring Widen(std::string_view text);

// The UTF-8 form of text. Unpaired surrogates become U+FFFD; an empty text gives an empty result.
std::string Narrow(std::wstring_view text);

} // namespace vexlor

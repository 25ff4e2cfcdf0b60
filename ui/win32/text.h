#pragma once
// UTF-8 std::string <-> UTF-16 at the layer's boundary with the platform.

#include <string>
#include <string_view>

namespace vexlor::ui::win32 {

// Invalid UTF-8 sequences become U+FFFD, as the platform's conversion does.
std::wstring Widen(std::string_view text);
// Unpaired surrogates become U+FFFD.
std::string Narrow(std::wstring_view text);

} // namespace vexlor::ui::win32

#pragma once
// UTF-8 std::string <-> UTF-16 at the layer's boundary with the platform: the conversion of
// common/utf16.h, under the names the layer's files use.

#include "common/utf16.h"

namespace vexlor::ui::win32 {

using vexlor::Narrow;
using vexlor::Widen;

} // namespace vexlor::ui::win32

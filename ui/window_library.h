#pragma once
// The name and version of the library the window layer is built on, for the About box.

#include <string>

namespace vexlor::ui {

// "Qt 6.4.2" (the version loaded at run time) on Qt; the common controls' version on Win32.
std::string WindowLibraryVersion();

} // namespace vexlor::ui

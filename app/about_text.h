#pragma once
// The text of the About box: the program's name, its version (the build's), its licence and the
// libraries it is linked with, in the shown language.

#include <string>

namespace vexlor::app {

std::string AboutText();

} // namespace vexlor::app

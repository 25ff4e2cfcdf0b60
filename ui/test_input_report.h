#pragma once
// The lines that the layout checks of ui/test_input.h report, written alike on every platform.

#include <string>

namespace vexlor::ui::test {

// "ID caption": a control that does not stand where the template puts it.
std::string MisplacedLine(int id, const std::string &caption);
// "ID caption (needs WxH, has WxH)": a control whose caption needs more room than it has, in pixels.
std::string ClippedLine(int id, const std::string &caption, int needWidth, int needHeight, int width,
                        int height);

} // namespace vexlor::ui::test

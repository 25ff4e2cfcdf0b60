#pragma once
// The application icon's shapes (ui/icon_drawing.h) as an SVG document.

#include "ui/icon_drawing.h"

#include <string>
#include <vector>

namespace vexlor::packaging {

// An SVG 1.1 document of the shapes on a transparent kIconDesignSize square (viewBox 0 0 64 64),
// painted in order with the same geometry, colours and pen widths as the window layers draw them.
std::string IconToSvg(const std::vector<ui::IconShape> &shapes);

} // namespace vexlor::packaging

#pragma once
// The icons the layer draws itself, by resource number.

#include "ui/icon.h"

#include <QIcon>
#include <QImage>

namespace vexlor::ui::qt {

// The icon of the handle; a null icon for an empty handle.
QIcon IconFor(IconHandle icon);

// The application icon (ui/icon_drawing.h) painted at size x size pixels, antialiased, on a transparent
// background; no window or application object is needed.
QImage RenderAppIcon(int size);

} // namespace vexlor::ui::qt

#pragma once
// The icons the layer draws itself, by resource number.

#include "ui/icon.h"

#include <QIcon>

namespace vexlor::ui::qt {

// The icon of the handle; a null icon for an empty handle.
QIcon IconFor(IconHandle icon);

} // namespace vexlor::ui::qt

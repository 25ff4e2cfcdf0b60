#pragma once
// Dialog units to pixels, after the platform's dialog rules: the base units are the dialog font's average
// character width (of the 52 Latin letters, rounded) and its height; a rectangle in dialog units maps to
// x * width / 4 and y * height / 8, rounded.

#include <QFont>
#include <QRect>

namespace vexlor::ui::qt {

struct BaseUnits {
    int width;  // average character width, pixels
    int height; // character height, pixels
};

// The dialog font: the template's face first, then installed faces close to it, with a face that has
// Chinese glyphs last, so that every caption renders.
QFont DialogFont(const char *face, int pointSize);

BaseUnits BaseUnitsOf(const QFont &font);

QRect MapDialogRect(const BaseUnits &units, int x, int y, int width, int height);

} // namespace vexlor::ui::qt

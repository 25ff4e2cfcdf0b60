#pragma once
// The application icon as data: a list of shapes in a 64 x 64 unit square, painted in order. Both
// window layers draw it (ui/qt/app_icon.cpp with QPainter, ui/win32/app_icon.cpp with GDI) and the
// build exports it as PNG, SVG and ICO files (packaging/icon_export), so there is one drawing.

#include <cstdint>
#include <vector>

namespace vexlor::ui {

struct IconColour {
    std::uint8_t r = 0, g = 0, b = 0;
};

struct IconPoint {
    double x = 0, y = 0;
};

enum class IconShapeKind {
    RoundedRect, // box x, y, w, h with corner radius
    Ellipse,     // centre (x, y), radii w/2 and h/2 of the box x, y, w, h
    CutCircle,   // the circle of box x, y, w, h without the part above the line y = cut
    Arc,         // outline of the circle of box x, y, w, h from start degrees, counter-clockwise over span
    Polygon,     // points
};

struct IconShape {
    IconShapeKind kind = IconShapeKind::Ellipse;
    double x = 0, y = 0, w = 0, h = 0;
    double radius = 0;          // RoundedRect
    double cut = 0;             // CutCircle
    double start = 0, span = 0; // Arc, in degrees; 0 is 3 o'clock, counter-clockwise as on screen
    std::vector<IconPoint> points;
    bool filled = false;
    IconColour fill;
    double strokeWidth = 0; // 0: no outline
    IconColour stroke;
    bool roundCap = false; // Arc ends
};

// The size of the design square, in units.
constexpr double kIconDesignSize = 64;

// The shapes of the application icon (a stepper motor seen from its shaft end), back to front.
const std::vector<IconShape> &AppIconDrawing();

} // namespace vexlor::ui

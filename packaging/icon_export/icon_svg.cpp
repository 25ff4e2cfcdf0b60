/*
 * Writes a list of icon shapes as SVG text. IconToSvg sets up the document and calls Element for
 * each shape, which turns the geometry into one tag and appends the attributes from Paint. Numbers
 * in the geometry go through Num, so the text stays short. Shape angles run counter-clockwise
 * while SVG's y axis points down, which decides the signs in PointAt and the arc flags.
 */
#include "packaging/icon_export/icon_svg.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace vexlor::packaging {
namespace {

using ui::IconColour;
using ui::IconShape;
using ui::IconShapeKind;

constexpr double kPi = 3.14159265358979323846;

// A number with at most three decimals and no trailing zeros ("4", "17.32").
std::string Num(double v) {
    char text[32];
    // Values that would round to zero are set to 0.0 first; otherwise a tiny negative one would
    // come out as "-0".
    std::snprintf(text, sizeof text, "%.3f", std::abs(v) < 0.0005 ? 0.0 : v);
    std::string s = text;
    // The three decimals are always there, so the erasing stops at the point at the latest:
    // "10.000" becomes "10." and then "10", keeping the zero of the ten.
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.')
        s.pop_back();
    return s;
}

std::string Colour(IconColour c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

// fill and stroke attributes; the pen joins and caps as the window layers draw them.
std::string Paint(const IconShape &s) {
    // An unfilled shape needs the explicit "none", because SVG fills with black by default. A
    // missing stroke attribute already means no outline.
    std::string a = " fill=\"" + (s.filled ? Colour(s.fill) : std::string("none")) + "\"";
    if (s.strokeWidth > 0)
        a += " stroke=\"" + Colour(s.stroke) + "\" stroke-width=\"" + Num(s.strokeWidth) +
             "\" stroke-linejoin=\"bevel\" stroke-linecap=\"" + (s.roundCap ? "round" : "square") + "\"";
    return a;
}

// The point of the ellipse of s at angle degrees, counter-clockwise on screen from 3 o'clock.
std::string PointAt(const IconShape &s, double degrees) {
    const double a = degrees * kPi / 180;
    // The sine is subtracted because y grows downward: in a 64 by 64 box at the origin, 90 degrees
    // gives "32 0", the top.
    return Num(s.x + s.w / 2 + s.w / 2 * std::cos(a)) + " " + Num(s.y + s.h / 2 - s.h / 2 * std::sin(a));
}

std::string Element(const IconShape &s) {
    const double cx = s.x + s.w / 2, cy = s.y + s.h / 2, rx = s.w / 2, ry = s.h / 2;
    switch (s.kind) {
    case IconShapeKind::RoundedRect:
        return "<rect x=\"" + Num(s.x) + "\" y=\"" + Num(s.y) + "\" width=\"" + Num(s.w) + "\" height=\"" +
               Num(s.h) + "\" rx=\"" + Num(s.radius) + "\" ry=\"" + Num(s.radius) + "\"" + Paint(s) + "/>";
    case IconShapeKind::Ellipse:
        return "<ellipse cx=\"" + Num(cx) + "\" cy=\"" + Num(cy) + "\" rx=\"" + Num(rx) + "\" ry=\"" +
               Num(ry) + "\"" + Paint(s) + "/>";
    case IconShapeKind::CutCircle: {
        // From the right end of the cut clockwise (on screen) through the bottom to its left end.
        const double dy = (s.cut - cy) / ry;
        // Half the width of the cut. With radius 10, centre y 32 and cut 26, dy is -0.6 and dx is
        // 8. The max keeps the root from a negative argument when the cut lies outside the
        // ellipse.
        const double dx = rx * std::sqrt(std::max(0.0, 1 - dy * dy));
        // A cut above the centre leaves more than half of the outline below it, so the larger arc
        // is the one to draw.
        const int large = s.cut < cy ? 1 : 0;
        return "<path d=\"M " + Num(cx + dx) + " " + Num(s.cut) + " A " + Num(rx) + " " + Num(ry) + " 0 " +
               std::to_string(large) + " 1 " + Num(cx - dx) + " " + Num(s.cut) + " Z\"" + Paint(s) + "/>";
    }
    case IconShapeKind::Arc: {
        // Counter-clockwise on screen is SVG's negative sweep.
        const int large = std::abs(s.span) > 180 ? 1 : 0;
        const int sweep = s.span > 0 ? 0 : 1;
        return "<path d=\"M " + PointAt(s, s.start) + " A " + Num(rx) + " " + Num(ry) + " 0 " +
               std::to_string(large) + " " + std::to_string(sweep) + " " + PointAt(s, s.start + s.span) +
               "\"" + Paint(s) + "/>";
    }
    case IconShapeKind::Polygon: {
        std::string points;
        for (const ui::IconPoint &p : s.points)
            points += (points.empty() ? "" : " ") + Num(p.x) + "," + Num(p.y);
        return "<polygon points=\"" + points + "\"" + Paint(s) + "/>";
    }
    }
    // A kind without a case above adds no tag, only a blank line in the document.
    return "";
}

} // namespace

std::string IconToSvg(const std::vector<IconShape> &shapes) {
    const std::string size = Num(ui::kIconDesignSize);
    std::ostringstream svg;
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" << size << "\" height=\""
        << size << "\" viewBox=\"0 0 " << size << " " << size << "\">\n";
    // SVG paints in document order, so later shapes cover earlier ones and the list must not be
    // reordered.
    for (const IconShape &s : shapes)
        svg << "  " << Element(s) << "\n";
    svg << "</svg>\n";
    return svg.str();
}

} // namespace vexlor::packaging

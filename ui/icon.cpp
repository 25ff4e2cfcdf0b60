#include "ui/icon.h"

#include "ui/icon_drawing.h"

namespace vexlor::ui {
namespace {

constexpr IconColour kOutline{0x20, 0x24, 0x2a};
constexpr IconColour kLoopGreen{0x2e, 0xcc, 0x40};

IconShape Filled(IconShapeKind kind, double x, double y, double w, double h, IconColour fill) {
    IconShape s;
    s.kind = kind;
    s.x = x;
    s.y = y;
    s.w = w;
    s.h = h;
    s.filled = true;
    s.fill = fill;
    return s;
}

IconShape Outlined(IconShape s, double width, IconColour colour) {
    s.strokeWidth = width;
    s.stroke = colour;
    return s;
}

std::vector<IconShape> StepperMotor() {
    std::vector<IconShape> shapes;
    // The square flange.
    IconShape flange =
        Outlined(Filled(IconShapeKind::RoundedRect, 4, 4, 56, 56, {0x4a, 0x52, 0x5c}), 2, kOutline);
    flange.radius = 8;
    shapes.push_back(flange);
    // Its four mounting holes.
    for (const double cx : {13.0, 51.0})
        for (const double cy : {13.0, 51.0})
            shapes.push_back(Filled(IconShapeKind::Ellipse, cx - 4, cy - 4, 8, 8, {0x18, 0x1b, 0x20}));
    // The round boss.
    shapes.push_back(
        Outlined(Filled(IconShapeKind::Ellipse, 17, 17, 30, 30, {0xb8, 0xc0, 0xc8}), 1.5, kOutline));
    // The shaft with its flat on top.
    IconShape shaft =
        Outlined(Filled(IconShapeKind::CutCircle, 26, 26, 12, 12, {0xee, 0xf0, 0xf2}), 1.5, kOutline);
    shaft.cut = 28;
    shapes.push_back(shaft);
    // The closed loop: an arc around the boss with an arrow head at its start.
    IconShape loop;
    loop.kind = IconShapeKind::Arc;
    loop.x = 12;
    loop.y = 12;
    loop.w = 40;
    loop.h = 40;
    loop.start = 30;
    loop.span = 280;
    loop.strokeWidth = 3.5;
    loop.stroke = kLoopGreen;
    loop.roundCap = true;
    shapes.push_back(loop);
    IconShape head;
    head.kind = IconShapeKind::Polygon;
    head.points = {{53, 18}, {47, 26}, {56, 27}};
    head.filled = true;
    head.fill = kLoopGreen;
    shapes.push_back(head);
    return shapes;
}

} // namespace

const std::vector<IconShape> &AppIconDrawing() {
    static const std::vector<IconShape> shapes = StepperMotor();
    return shapes;
}

IconHandle LoadIcon(int resourceId) {
    return resourceId == kAppIconId ? IconHandle{resourceId} : IconHandle{};
}

} // namespace vexlor::ui

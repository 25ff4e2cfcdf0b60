#include "ui/qt/app_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace vexlor::ui::qt {
namespace {

// A stepper motor seen from its shaft end: a square flange with four mounting holes, the round boss,
// the shaft with its flat, and a green arc for the closed loop.
QPixmap DrawStepper(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);

    // Flange.
    p.setPen(QPen(QColor(0x20, 0x24, 0x2a), 2));
    p.setBrush(QColor(0x4a, 0x52, 0x5c));
    p.drawRoundedRect(QRectF(4, 4, 56, 56), 8, 8);
    // Mounting holes.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x18, 0x1b, 0x20));
    for (const QPointF c : {QPointF(13, 13), QPointF(51, 13), QPointF(13, 51), QPointF(51, 51)})
        p.drawEllipse(c, 4, 4);
    // Boss.
    p.setPen(QPen(QColor(0x20, 0x24, 0x2a), 1.5));
    p.setBrush(QColor(0xb8, 0xc0, 0xc8));
    p.drawEllipse(QPointF(32, 32), 15, 15);
    // Shaft with its flat.
    QPainterPath shaft;
    shaft.addEllipse(QPointF(32, 32), 6, 6);
    QPainterPath flat;
    flat.addRect(QRectF(26, 22, 12, 6));
    p.setBrush(QColor(0xee, 0xf0, 0xf2));
    p.drawPath(shaft.subtracted(flat));
    // The closed loop: an arc around the boss with an arrow head.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x2e, 0xcc, 0x40), 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(12, 12, 40, 40), 30 * 16, 280 * 16);
    p.setBrush(QColor(0x2e, 0xcc, 0x40));
    p.setPen(Qt::NoPen);
    const QPointF head[] = {QPointF(53, 18), QPointF(47, 26), QPointF(56, 27)};
    p.drawPolygon(head, 3);
    return pixmap;
}

QIcon StepperIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(DrawStepper(size));
    return icon;
}

} // namespace

QIcon IconFor(IconHandle icon) {
    if (icon.id == kAppIconId) {
        static const QIcon stepper = StepperIcon();
        return stepper;
    }
    return QIcon();
}

} // namespace vexlor::ui::qt

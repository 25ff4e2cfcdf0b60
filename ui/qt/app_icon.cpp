#include "ui/qt/app_icon.h"

#include "ui/icon_drawing.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace vexlor::ui::qt {
namespace {

QColor ToQColor(IconColour c) {
    return QColor(c.r, c.g, c.b);
}

void Paint(QPainter &p, const IconShape &s) {
    p.setPen(s.strokeWidth > 0 ? QPen(ToQColor(s.stroke), s.strokeWidth, Qt::SolidLine,
                                      s.roundCap ? Qt::RoundCap : Qt::SquareCap)
                               : QPen(Qt::NoPen));
    p.setBrush(s.filled ? QBrush(ToQColor(s.fill)) : QBrush(Qt::NoBrush));
    const QRectF box(s.x, s.y, s.w, s.h);
    switch (s.kind) {
    case IconShapeKind::RoundedRect:
        p.drawRoundedRect(box, s.radius, s.radius);
        break;
    case IconShapeKind::Ellipse:
        p.drawEllipse(box);
        break;
    case IconShapeKind::CutCircle: {
        QPainterPath circle;
        circle.addEllipse(box);
        QPainterPath above;
        above.addRect(QRectF(s.x, s.y, s.w, s.cut - s.y));
        p.drawPath(circle.subtracted(above));
        break;
    }
    case IconShapeKind::Arc:
        p.drawArc(box, static_cast<int>(s.start * 16), static_cast<int>(s.span * 16));
        break;
    case IconShapeKind::Polygon: {
        QPolygonF polygon;
        for (const IconPoint &pt : s.points)
            polygon << QPointF(pt.x, pt.y);
        p.drawPolygon(polygon);
        break;
    }
    }
}

QIcon StepperIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(RenderAppIcon(size)));
    return icon;
}

} // namespace

QImage RenderAppIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / kIconDesignSize, size / kIconDesignSize);
    for (const IconShape &shape : AppIconDrawing())
        Paint(p, shape);
    return image;
}

QIcon IconFor(IconHandle icon) {
    if (icon.id == kAppIconId) {
        static const QIcon stepper = StepperIcon();
        return stepper;
    }
    return QIcon();
}

} // namespace vexlor::ui::qt

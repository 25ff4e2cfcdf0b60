/*
 * Lets drawing code written against Canvas paint on a widget or into an image. PainterCanvas wraps
 * a QPainter for the length of one painting and turns each call into Qt's drawing, with
 * coordinates in pixels. A CanvasWidget keeps the callback and runs it at every paint event, while
 * Paint runs one on a white image for the PNG and off-screen functions.
 */
#include "ui/qt/painter_canvas.h"

#include "ui/dialog.h"
#include "ui/qt/dialog_impl.h"
#include "ui/qt/text.h"
#include "ui/shown_text.h"

#include <QBuffer>
#include <QImage>
#include <QPolygon>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "common/atomic_file.h"

namespace vexlor::ui {
namespace qt {
namespace {

QColor ToQColor(Colour c) {
    return QColor(c.r, c.g, c.b);
}

} // namespace

// The font metrics are taken here once, so the painter's font has to be set before the canvas is
// made and left alone afterwards.
PainterCanvas::PainterCanvas(QPainter &painter, int width, int height)
    : painter_(painter), metrics_(painter.font()), width_(width), height_(height) {}

void PainterCanvas::FillRect(int x, int y, int w, int h, Colour colour) {
    painter_.fillRect(x, y, w, h, ToQColor(colour));
}

void PainterCanvas::FrameRect(int x, int y, int w, int h, Colour colour) {
    if (w <= 0 || h <= 0)
        return;
    painter_.setPen(QPen(ToQColor(colour), 0));
    painter_.setBrush(Qt::NoBrush);
    // Qt's outline reaches one pixel beyond the width and height given, hence the - 1: x 0 and w
    // 10 colour columns 0 to 9, the same ones FillRect covers.
    painter_.drawRect(x, y, w - 1, h - 1);
}

void PainterCanvas::Line(int x0, int y0, int x1, int y1, Colour colour) {
    painter_.setPen(QPen(ToQColor(colour), 0));
    painter_.drawLine(x0, y0, x1, y1);
}

void PainterCanvas::Polyline(const CanvasPoint *points, std::size_t count, Colour colour, int penWidth) {
    if (count < 2)
        return;
    QPolygon polygon(static_cast<int>(count));
    for (std::size_t i = 0; i < count; ++i)
        polygon.setPoint(static_cast<int>(i), points[i].x, points[i].y);
    // Width 0 is Qt's cosmetic pen, one pixel wide under any scaling of the painter.
    painter_.setPen(
        QPen(ToQColor(colour), penWidth <= 1 ? 0 : penWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter_.drawPolyline(polygon);
}

// x is the left edge, centre or right edge of the text, by align. For x 100 and a text 31 pixels
// wide, drawing starts at 100, 85 or 69.
void PainterCanvas::Text(int x, int top, std::string_view text, Colour colour, TextAlign align) {
    const QString s = ToQt(ShownText(text));
    const int width = metrics_.horizontalAdvance(s);
    const int left = align == TextAlign::Left ? x : align == TextAlign::Centre ? x - width / 2 : x - width;
    painter_.setPen(ToQColor(colour));
    // Qt places text by its baseline, so the ascent is added: top 10 with an ascent of 12 draws at
    // 22.
    painter_.drawText(left, top + metrics_.ascent(), s);
}

int PainterCanvas::TextWidth(std::string_view text) {
    return metrics_.horizontalAdvance(ToQt(ShownText(text)));
}

int PainterCanvas::TextHeight() {
    return metrics_.height();
}

void CanvasWidget::SetPainter(CanvasPainter painter) {
    painter_ = std::move(painter);
    // Only schedules a paint event; the callback runs later, from paintEvent.
    update();
}

void CanvasWidget::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!painter_)
        return;
    PainterCanvas canvas(painter, width(), height());
    painter_(canvas);
}

} // namespace qt

namespace {

qt::CanvasWidget *CanvasOf(const Dialog &dialog, int id) {
    return dynamic_cast<qt::CanvasWidget *>(dialog.impl().Control(id));
}

QImage Paint(int width, int height, const CanvasPainter &painter) {
    // A QImage with a zero side is null and cannot be painted on, so each side is at least 1; the
    // callback sees these adjusted sizes.
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    qt::PainterCanvas canvas(p, image.width(), image.height());
    if (painter)
        painter(canvas);
    return image;
}

} // namespace

// When the ID has no canvas, the callback is dropped.
void SetCanvasPainter(Dialog &dialog, int canvasId, CanvasPainter painter) {
    if (qt::CanvasWidget *w = CanvasOf(dialog, canvasId))
        w->SetPainter(std::move(painter));
}

void RedrawCanvas(Dialog &dialog, int canvasId) {
    if (qt::CanvasWidget *w = CanvasOf(dialog, canvasId))
        w->update();
}

int CanvasWidth(const Dialog &dialog, int canvasId) {
    const qt::CanvasWidget *w = CanvasOf(dialog, canvasId);
    return w ? w->width() : 0;
}

int CanvasHeight(const Dialog &dialog, int canvasId) {
    const qt::CanvasWidget *w = CanvasOf(dialog, canvasId);
    return w ? w->height() : 0;
}

bool SaveCanvasPng(int width, int height, const CanvasPainter &painter, const std::string &path,
                   std::string &error) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The PNG is encoded in memory before the path is opened, so a failed encoding leaves an
    // existing file as it was.
    if (!Paint(width, height, painter).save(&buffer, "PNG")) {
        error = "cannot write " + path + ": the image could not be encoded";
        return false;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 ||
        !WriteSyncAndClose(fd, std::string_view(png.constData(), static_cast<std::size_t>(png.size())))) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

void PaintOffscreen(int width, int height, const CanvasPainter &painter) {
    // Runs the callback for its effects alone; the image is thrown away.
    Paint(width, height, painter);
}

} // namespace vexlor::ui

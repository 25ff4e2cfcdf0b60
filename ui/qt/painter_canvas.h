#pragma once
// ui::Canvas on a QPainter, and the widget of a canvas control.

#include "ui/canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

namespace vexlor::ui::qt {

class PainterCanvas : public Canvas {
  public:
    PainterCanvas(QPainter &painter, int width, int height);
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void FillRect(int x, int y, int w, int h, Colour colour) override;
    void FrameRect(int x, int y, int w, int h, Colour colour) override;
    void Line(int x0, int y0, int x1, int y1, Colour colour) override;
    void Polyline(const CanvasPoint *points, std::size_t count, Colour colour, int penWidth) override;
    void Text(int x, int top, std::string_view text, Colour colour, TextAlign align) override;
    int TextWidth(std::string_view text) override;
    int TextHeight() override;

  private:
    QPainter &painter_;
    QFontMetrics metrics_;
    int width_, height_;
};

// The widget of a canvas control: paints with the painter set (SetCanvasPainter), white until then.
class CanvasWidget : public QWidget {
  public:
    explicit CanvasWidget(QWidget *parent) : QWidget(parent) {}
    void SetPainter(CanvasPainter painter);

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    CanvasPainter painter_;
};

} // namespace vexlor::ui::qt

#pragma once
// ui::Canvas on a GDI device context, and the window class of a canvas control.

#include "ui/canvas.h"
#include "ui/win32/windows_api.h"

#include <map>

namespace vexlor::ui::win32 {

class GdiCanvas : public Canvas {
  public:
    // Draws on dc (width x height pixels) with font selected for its texts.
    GdiCanvas(HDC dc, int width, int height, HFONT font);
    ~GdiCanvas() override;
    GdiCanvas(const GdiCanvas &) = delete;
    GdiCanvas &operator=(const GdiCanvas &) = delete;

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
    void UsePen(Colour colour, int width);
    HDC dc_;
    int width_, height_;
    HGDIOBJ oldFont_ = nullptr;
    HGDIOBJ oldPen_ = nullptr;
    HGDIOBJ oldBrush_ = nullptr;
    std::map<int, HPEN> widePens_; // pens wider than one pixel, by width (and colour) made on demand
    int lineHeight_ = 0;
};

// The window class of canvas controls (registered at the first call).
const wchar_t *CanvasClassName();

} // namespace vexlor::ui::win32

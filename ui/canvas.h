#pragma once
// A small drawing surface for the windows that plot (the trend): lines, rectangles, text and colours,
// in pixels from the top-left corner. One implementation per platform (QPainter in ui/qt, GDI in
// ui/win32), so a plot is written once against this interface.
//
// A canvas control (ControlKind::Canvas in a template) is painted by the painter its dialog sets; the
// same painter can draw into an image file (SaveCanvasPng) or into memory (PaintOffscreen).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vexlor::ui {

class Dialog;

struct Colour {
    std::uint8_t r, g, b;
};

struct CanvasPoint {
    int x, y;
};

enum class TextAlign { Left, Centre, Right };

class Canvas {
  public:
    virtual ~Canvas() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    // The w x h pixels at x, y.
    virtual void FillRect(int x, int y, int w, int h, Colour colour) = 0;
    // A one-pixel outline just inside the rectangle.
    virtual void FrameRect(int x, int y, int w, int h, Colour colour) = 0;
    // A one-pixel line, both ends included.
    virtual void Line(int x0, int y0, int x1, int y1, Colour colour) = 0;
    // Lines through count points, penWidth pixels wide (count < 2 draws nothing).
    virtual void Polyline(const CanvasPoint *points, std::size_t count, Colour colour, int penWidth) = 0;
    // UTF-8 text in the window's font, one line, shown through ui::ShownText (ui/shown_text.h); top
    // is its top edge, x its left edge, centre or right edge by align.
    virtual void Text(int x, int top, std::string_view text, Colour colour, TextAlign align) = 0;
    virtual int TextWidth(std::string_view text) = 0;
    virtual int TextHeight() = 0; // of one line
};

using CanvasPainter = std::function<void(Canvas &)>;

// Sets the painter of a canvas control (after the window is created; nothing for another ID) and
// repaints it.
void SetCanvasPainter(Dialog &dialog, int canvasId, CanvasPainter painter);

// Asks for a repaint of a canvas control; it happens from the event loop (at most once however often
// this is called meanwhile).
void RedrawCanvas(Dialog &dialog, int canvasId);

// The pixel size of a canvas control (0 x 0 for another ID or before the window exists).
int CanvasWidth(const Dialog &dialog, int canvasId);
int CanvasHeight(const Dialog &dialog, int canvasId);

// Paints width x height pixels (on white) with painter into a PNG file at path (replacing it). Returns
// false with error set ("cannot write PATH: reason").
bool SaveCanvasPng(int width, int height, const CanvasPainter &painter, const std::string &path,
                   std::string &error);

// Paints width x height pixels into a bitmap in memory that is then dropped: the drawing cost of a
// painter without a window (benchmarks).
void PaintOffscreen(int width, int height, const CanvasPainter &painter);

} // namespace vexlor::ui

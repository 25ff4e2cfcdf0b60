// The application icon (resource number 128), drawn with GDI at start from the shapes of
// ui/icon_drawing.h. Drawn four times larger and reduced, so the edges are smooth.
#include "ui/icon.h"
#include "ui/icon_drawing.h"
#include "ui/win32/dialog_impl.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vexlor::ui::win32 {
namespace {

constexpr int kScale = 4;
constexpr COLORREF kKey = RGB(255, 0, 255); // the background, made transparent

// Draws the application icon (ui/icon_drawing.h) in a square of size pixels.
void DrawStepper(HDC dc, int size) {
    const auto u = [size](double v) { return static_cast<int>(v * size / kIconDesignSize + 0.5); };
    HBRUSH background = CreateSolidBrush(kKey);
    const RECT all{0, 0, size, size};
    FillRect(dc, &all, background);
    DeleteObject(background);
    SetArcDirection(dc, AD_COUNTERCLOCKWISE);

    for (const IconShape &s : AppIconDrawing()) {
        const int width = s.strokeWidth > 0 ? std::max(1, u(s.strokeWidth)) : 0;
        HPEN pen = width > 0 ? CreatePen(PS_SOLID, width, RGB(s.stroke.r, s.stroke.g, s.stroke.b))
                             : static_cast<HPEN>(GetStockObject(NULL_PEN));
        HBRUSH brush = s.filled ? CreateSolidBrush(RGB(s.fill.r, s.fill.g, s.fill.b))
                                : static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
        HGDIOBJ oldPen = SelectObject(dc, pen);
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        const int left = u(s.x), top = u(s.y), right = u(s.x + s.w), bottom = u(s.y + s.h);
        switch (s.kind) {
        case IconShapeKind::RoundedRect:
            RoundRect(dc, left, top, right, bottom, u(2 * s.radius), u(2 * s.radius));
            break;
        case IconShapeKind::Ellipse:
            Ellipse(dc, left, top, right, bottom);
            break;
        case IconShapeKind::CutCircle:
            // Counter-clockwise from the left end of the cut to its right end: the part below it.
            Chord(dc, left, top, right, bottom, left, u(s.cut), right, u(s.cut));
            break;
        case IconShapeKind::Arc: {
            const double pi = 3.14159265358979323846;
            const double cx = s.x + s.w / 2, cy = s.y + s.h / 2, rx = s.w / 2, ry = s.h / 2;
            const double a0 = s.start * pi / 180, a1 = (s.start + s.span) * pi / 180;
            Arc(dc, left, top, right, bottom, u(cx + rx * std::cos(a0)), u(cy - ry * std::sin(a0)),
                u(cx + rx * std::cos(a1)), u(cy - ry * std::sin(a1)));
            break;
        }
        case IconShapeKind::Polygon: {
            std::vector<POINT> points;
            for (const IconPoint &pt : s.points)
                points.push_back({u(pt.x), u(pt.y)});
            Polygon(dc, points.data(), static_cast<int>(points.size()));
            break;
        }
        }
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        if (width > 0)
            DeleteObject(pen);
        if (s.filled)
            DeleteObject(brush);
    }
}

// A 32-bit top-down DIB section of size x size; bits points at its pixels (BGRA).
HBITMAP MakeDib(HDC dc, int size, std::uint32_t *&bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size;
    info.bmiHeader.biHeight = -size;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *p = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &p, nullptr, 0);
    bits = static_cast<std::uint32_t *>(p);
    return bitmap;
}

HICON MakeStepperIcon(int size) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    const int big = size * kScale;
    std::uint32_t *large = nullptr;
    HBITMAP largeBitmap = MakeDib(screen, big, large);
    std::uint32_t *small = nullptr;
    HBITMAP colour = MakeDib(screen, size, small);
    HICON icon = nullptr;
    if (largeBitmap && colour) {
        HGDIOBJ old = SelectObject(dc, largeBitmap);
        DrawStepper(dc, big);
        GdiFlush();
        SelectObject(dc, old);
        // Each pixel: the average colour of the drawn samples, the share of drawn samples as alpha.
        const std::uint32_t key = 0x00FF00FF; // kKey as a DIB pixel
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                unsigned r = 0, g = 0, b = 0, n = 0;
                for (int sy = 0; sy < kScale; ++sy) {
                    for (int sx = 0; sx < kScale; ++sx) {
                        const std::uint32_t px =
                            large[(y * kScale + sy) * big + x * kScale + sx] & 0x00FFFFFF;
                        if (px == key)
                            continue;
                        b += px & 0xFF;
                        g += (px >> 8) & 0xFF;
                        r += (px >> 16) & 0xFF;
                        ++n;
                    }
                }
                const unsigned alpha = n * 255 / (kScale * kScale);
                small[y * size + x] = n == 0 ? 0 : (alpha << 24) | ((r / n) << 16) | ((g / n) << 8) | (b / n);
            }
        }
        // The mask: opaque everywhere; the alpha channel gives the shape.
        std::vector<BYTE> maskBits(static_cast<std::size_t>((size + 15) / 16 * 2 * size), 0);
        HBITMAP mask = CreateBitmap(size, size, 1, 1, maskBits.data());
        ICONINFO info{};
        info.fIcon = TRUE;
        info.hbmColor = colour;
        info.hbmMask = mask;
        icon = CreateIconIndirect(&info);
        DeleteObject(mask);
    }
    if (largeBitmap)
        DeleteObject(largeBitmap);
    if (colour)
        DeleteObject(colour);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return icon;
}

} // namespace

HICON IconHandleFor(IconHandle icon, bool big) {
    if (icon.id != kAppIconId)
        return nullptr;
    // Made once per size and kept for the life of the process, as icons from resources are.
    static HICON bigIcon = nullptr;
    static HICON smallIcon = nullptr;
    HICON &slot = big ? bigIcon : smallIcon;
    if (!slot)
        slot = MakeStepperIcon(GetSystemMetrics(big ? SM_CXICON : SM_CXSMICON));
    return slot;
}

} // namespace vexlor::ui::win32

// The application icon (resource number 128), drawn with GDI at start: a stepper motor seen from its
// shaft end - a square flange with four mounting holes, the round boss, the shaft with its flat - and a
// green arc for the closed loop. Drawn four times larger and reduced, so the edges are smooth.
#include "ui/icon.h"
#include "ui/win32/dialog_impl.h"

#include <cstdint>
#include <vector>

namespace vexlor::ui::win32 {
namespace {

constexpr int kScale = 4;
constexpr COLORREF kKey = RGB(255, 0, 255); // the background, made transparent

// Draws the motor in a square of size pixels (coordinates of a 64-unit design).
void DrawStepper(HDC dc, int size) {
    const auto u = [size](double v) { return static_cast<int>(v * size / 64.0 + 0.5); };
    HBRUSH background = CreateSolidBrush(kKey);
    const RECT all{0, 0, size, size};
    FillRect(dc, &all, background);
    DeleteObject(background);

    const auto withPenBrush = [dc](COLORREF pen, int width, COLORREF brush, auto draw) {
        HPEN p = width > 0 ? CreatePen(PS_SOLID, width, pen) : static_cast<HPEN>(GetStockObject(NULL_PEN));
        HBRUSH b = CreateSolidBrush(brush);
        HGDIOBJ oldPen = SelectObject(dc, p);
        HGDIOBJ oldBrush = SelectObject(dc, b);
        draw();
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        if (width > 0)
            DeleteObject(p);
        DeleteObject(b);
    };
    // Flange.
    withPenBrush(RGB(0x20, 0x24, 0x2a), u(2), RGB(0x4a, 0x52, 0x5c),
                 [&] { RoundRect(dc, u(4), u(4), u(60), u(60), u(16), u(16)); });
    // Mounting holes.
    withPenBrush(0, 0, RGB(0x18, 0x1b, 0x20), [&] {
        for (const double cx : {13.0, 51.0})
            for (const double cy : {13.0, 51.0})
                Ellipse(dc, u(cx - 4), u(cy - 4), u(cx + 4), u(cy + 4));
    });
    // Boss.
    withPenBrush(RGB(0x20, 0x24, 0x2a), u(1.5), RGB(0xb8, 0xc0, 0xc8),
                 [&] { Ellipse(dc, u(17), u(17), u(47), u(47)); });
    // Shaft with its flat (the top of the circle cut off).
    withPenBrush(RGB(0x20, 0x24, 0x2a), u(1.5), RGB(0xee, 0xf0, 0xf2),
                 [&] { Chord(dc, u(26), u(26), u(38), u(38), u(26), u(28), u(38), u(28)); });
    // The closed loop: an arc around the boss, counter-clockwise from 30 degrees over 280 degrees, with an
    // arrow head at its start.
    withPenBrush(RGB(0x2e, 0xcc, 0x40), u(3.5), RGB(0x2e, 0xcc, 0x40), [&] {
        SetArcDirection(dc, AD_COUNTERCLOCKWISE);
        // Start at 30 degrees, end at 310 degrees (centre 32,32, radius 20).
        Arc(dc, u(12), u(12), u(52), u(52), u(49.3), u(22), u(44.9), u(47.3));
    });
    withPenBrush(0, 0, RGB(0x2e, 0xcc, 0x40), [&] {
        const POINT head[] = {{u(53), u(18)}, {u(47), u(26)}, {u(56), u(27)}};
        Polygon(dc, head, 3);
    });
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

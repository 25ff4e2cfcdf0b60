#include "ui/win32/gdi_canvas.h"

#include "ui/dialog.h"
#include "ui/shown_text.h"
#include "ui/win32/dialog_impl.h"

// GDI+ needs the COM declarations that the lean Windows headers leave out.
#include <objidl.h>

#include <gdiplus.h>

#include <utility>
#include <vector>

namespace vexlor::ui {
namespace win32 {
namespace {

COLORREF Ref(Colour c) {
    return RGB(c.r, c.g, c.b);
}

int PenKey(Colour c, int width) {
    return (width << 24) | (c.r << 16) | (c.g << 8) | c.b;
}

} // namespace

GdiCanvas::GdiCanvas(HDC dc, int width, int height, HFONT font) : dc_(dc), width_(width), height_(height) {
    if (font)
        oldFont_ = SelectObject(dc_, font);
    oldPen_ = SelectObject(dc_, GetStockObject(DC_PEN));
    oldBrush_ = SelectObject(dc_, GetStockObject(NULL_BRUSH));
    SetBkMode(dc_, TRANSPARENT);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc_, &metrics);
    lineHeight_ = metrics.tmHeight;
}

GdiCanvas::~GdiCanvas() {
    SelectObject(dc_, oldPen_);
    SelectObject(dc_, oldBrush_);
    if (oldFont_)
        SelectObject(dc_, oldFont_);
    for (auto &[key, pen] : widePens_)
        DeleteObject(pen);
}

void GdiCanvas::UsePen(Colour colour, int width) {
    if (width <= 1) {
        SelectObject(dc_, GetStockObject(DC_PEN));
        SetDCPenColor(dc_, Ref(colour));
        return;
    }
    HPEN &pen = widePens_[PenKey(colour, width)];
    if (!pen)
        pen = CreatePen(PS_SOLID, width, Ref(colour));
    SelectObject(dc_, pen);
}

void GdiCanvas::FillRect(int x, int y, int w, int h, Colour colour) {
    const RECT r{x, y, x + w, y + h};
    SetDCBrushColor(dc_, Ref(colour));
    ::FillRect(dc_, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void GdiCanvas::FrameRect(int x, int y, int w, int h, Colour colour) {
    if (w <= 0 || h <= 0)
        return;
    const RECT r{x, y, x + w, y + h};
    SetDCBrushColor(dc_, Ref(colour));
    ::FrameRect(dc_, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void GdiCanvas::Line(int x0, int y0, int x1, int y1, Colour colour) {
    UsePen(colour, 1);
    MoveToEx(dc_, x0, y0, nullptr);
    LineTo(dc_, x1, y1);
    SetPixelV(dc_, x1, y1, Ref(colour)); // LineTo leaves out the last pixel
}

void GdiCanvas::Polyline(const CanvasPoint *points, std::size_t count, Colour colour, int penWidth) {
    if (count < 2)
        return;
    std::vector<POINT> p(count);
    for (std::size_t i = 0; i < count; ++i)
        p[i] = POINT{points[i].x, points[i].y};
    UsePen(colour, penWidth);
    ::Polyline(dc_, p.data(), static_cast<int>(count));
}

void GdiCanvas::Text(int x, int top, std::string_view text, Colour colour, TextAlign align) {
    const std::wstring w = Widen(ShownText(text));
    SetTextColor(dc_, Ref(colour));
    SetTextAlign(dc_, TA_TOP | (align == TextAlign::Left     ? TA_LEFT
                                : align == TextAlign::Centre ? TA_CENTER
                                                             : TA_RIGHT));
    TextOutW(dc_, x, top, w.c_str(), static_cast<int>(w.size()));
}

int GdiCanvas::TextWidth(std::string_view text) {
    const std::wstring w = Widen(ShownText(text));
    SIZE size{};
    GetTextExtentPoint32W(dc_, w.c_str(), static_cast<int>(w.size()), &size);
    return size.cx;
}

int GdiCanvas::TextHeight() {
    return lineHeight_;
}

namespace {

// What a canvas control keeps: its painter (window data; freed with the window).
struct CanvasData {
    CanvasPainter painter;
};

CanvasData *DataOf(HWND hwnd) {
    return reinterpret_cast<CanvasData *>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

HFONT FontOf(HWND hwnd) {
    return reinterpret_cast<HFONT>(SendMessageW(GetParent(hwnd), WM_GETFONT, 0, 0));
}

// Paints into a bitmap first and copies it at once: no flicker while the plot scrolls.
void Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
    HGDIOBJ old = SelectObject(memory, bitmap);
    {
        GdiCanvas canvas(memory, client.right, client.bottom, FontOf(hwnd));
        canvas.FillRect(0, 0, client.right, client.bottom, Colour{255, 255, 255});
        if (CanvasData *data = DataOf(hwnd); data && data->painter)
            data->painter(canvas);
    }
    BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK CanvasProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE:
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new CanvasData));
        break;
    case WM_NCDESTROY:
        delete DataOf(hwnd);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        break;
    case WM_ERASEBKGND:
        return 1; // WM_PAINT covers every pixel
    case WM_PAINT:
        Paint(hwnd);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace

const wchar_t *CanvasClassName() {
    static const wchar_t *const name = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = CanvasProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = L"VexlorCanvas";
        RegisterClassW(&wc);
        return L"VexlorCanvas";
    }();
    return name;
}

} // namespace win32

namespace {

HWND CanvasOf(const Dialog &dialog, int id) {
    HWND hwnd = dialog.impl().Control(id);
    wchar_t name[32] = {};
    if (!hwnd || !GetClassNameW(hwnd, name, 32) || std::wstring_view(name) != win32::CanvasClassName())
        return nullptr;
    return hwnd;
}

RECT ClientOf(const Dialog &dialog, int id) {
    RECT r{};
    if (HWND hwnd = CanvasOf(dialog, id))
        GetClientRect(hwnd, &r);
    return r;
}

// Paints width x height pixels (on white) into a bitmap of the screen's format.
HBITMAP PaintBitmap(int width, int height, const CanvasPainter &painter) {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void *bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!bitmap) {
        DeleteDC(memory);
        return nullptr;
    }
    HGDIOBJ old = SelectObject(memory, bitmap);
    {
        win32::GdiCanvas canvas(memory, width, height, static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
        canvas.FillRect(0, 0, width, height, Colour{255, 255, 255});
        if (painter)
            painter(canvas);
    }
    GdiFlush();
    SelectObject(memory, old);
    DeleteDC(memory);
    return bitmap;
}

} // namespace

void SetCanvasPainter(Dialog &dialog, int canvasId, CanvasPainter painter) {
    HWND hwnd = CanvasOf(dialog, canvasId);
    if (!hwnd)
        return;
    if (auto *data = reinterpret_cast<win32::CanvasData *>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)))
        data->painter = std::move(painter);
    InvalidateRect(hwnd, nullptr, FALSE);
}

void RedrawCanvas(Dialog &dialog, int canvasId) {
    if (HWND hwnd = CanvasOf(dialog, canvasId))
        InvalidateRect(hwnd, nullptr, FALSE); // WM_PAINT comes once, however often this is asked
}

int CanvasWidth(const Dialog &dialog, int canvasId) {
    return ClientOf(dialog, canvasId).right;
}

int CanvasHeight(const Dialog &dialog, int canvasId) {
    return ClientOf(dialog, canvasId).bottom;
}

bool SaveCanvasPng(int width, int height, const CanvasPainter &painter, const std::string &path,
                   std::string &error) {
    // GDI+ (a system DLL) encodes the PNG.
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) {
        error = "cannot write " + path + ": GDI+ did not start";
        return false;
    }
    HBITMAP bitmap = PaintBitmap(std::max(width, 1), std::max(height, 1), painter);
    Gdiplus::Status status = Gdiplus::GenericError;
    if (bitmap) {
        Gdiplus::GpBitmap *image = nullptr;
        status = Gdiplus::DllExports::GdipCreateBitmapFromHBITMAP(bitmap, nullptr, &image);
        if (status == Gdiplus::Ok) {
            // The PNG encoder's class ID, {557CF406-1A04-11D3-9A73-0000F81EF32E}.
            const CLSID png = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
            const std::wstring file = win32::Widen(path);
            status = Gdiplus::DllExports::GdipSaveImageToFile(image, file.c_str(), &png, nullptr);
            Gdiplus::DllExports::GdipDisposeImage(image);
        }
        DeleteObject(bitmap);
    }
    Gdiplus::GdiplusShutdown(token);
    if (status != Gdiplus::Ok) {
        error = "cannot write " + path +
                (status == Gdiplus::Win32Error ? ": the file could not be created"
                                               : ": GDI+ status " + std::to_string(status));
        return false;
    }
    return true;
}

void PaintOffscreen(int width, int height, const CanvasPainter &painter) {
    if (HBITMAP bitmap = PaintBitmap(std::max(width, 1), std::max(height, 1), painter))
        DeleteObject(bitmap);
}

} // namespace vexlor::ui

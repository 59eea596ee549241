#include "tests/support/Screenshot.h"

#include <gdiplus.h>

#include "tests/support/ProcessRunner.h"

namespace {

// A 32-bit top-down DIB section selected into a memory DC.
class Canvas {
public:
    Canvas(int width, int height) : m_dc(::CreateCompatibleDC(nullptr)) {
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = width;
        bi.bmiHeader.biHeight = -height;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        m_bitmap = ::CreateDIBSection(m_dc, &bi, DIB_RGB_COLORS, &m_bits, nullptr, 0);
        m_old = ::SelectObject(m_dc, m_bitmap);
        m_pixels.width = width;
        m_pixels.height = height;
    }
    ~Canvas() {
        ::SelectObject(m_dc, m_old);
        ::DeleteObject(m_bitmap);
        ::DeleteDC(m_dc);
    }
    HDC Dc() const { return m_dc; }
    Pixels Take() {
        ::GdiFlush();
        const uint32_t* p = static_cast<const uint32_t*>(m_bits);
        m_pixels.argb.assign(p, p + static_cast<size_t>(m_pixels.width) * m_pixels.height);
        for (uint32_t& px : m_pixels.argb) px |= 0xFF000000u;  // a screen is opaque
        return m_pixels;
    }

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
    void* m_bits = nullptr;
    Pixels m_pixels;
};

class GdiplusSession {
public:
    GdiplusSession() {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&m_token, &input, nullptr);
    }
    ~GdiplusSession() { Gdiplus::GdiplusShutdown(m_token); }

private:
    ULONG_PTR m_token = 0;
};

}  // namespace

Pixels CaptureScreen(const RECT* area) {
    RECT r = area ? *area
                  : RECT{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    if (r.right <= r.left || r.bottom <= r.top) return Pixels();
    Canvas canvas(r.right - r.left, r.bottom - r.top);
    HDC screen = ::GetDC(nullptr);
    ::BitBlt(canvas.Dc(), 0, 0, r.right - r.left, r.bottom - r.top, screen, r.left, r.top, SRCCOPY);
    ::ReleaseDC(nullptr, screen);
    return canvas.Take();
}

std::string SaveScreenshot(const Pixels& pixels, const std::string& name) {
    std::string dir = BinDir() + "\\..\\screenshots";
    ::CreateDirectoryA(dir.c_str(), nullptr);
    std::string path = dir + "\\" + name + ".png";
    GdiplusSession session;
    {
        Gdiplus::Bitmap bitmap(pixels.width, pixels.height, pixels.width * 4,
                               PixelFormat32bppARGB,
                               reinterpret_cast<BYTE*>(const_cast<uint32_t*>(pixels.argb.data())));
        static const CLSID kPng = {0x557CF406, 0x1A04, 0x11D3,
                                   {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
        std::wstring wide(path.begin(), path.end());
        bitmap.Save(wide.c_str(), &kPng, nullptr);
    }
    return path;
}

Pixels RenderIcon(HMODULE module, int id, int size, uint32_t background) {
    Canvas canvas(size, size);
    HBRUSH brush = ::CreateSolidBrush(RGB((background >> 16) & 0xFF, (background >> 8) & 0xFF,
                                          background & 0xFF));
    RECT all = {0, 0, size, size};
    ::FillRect(canvas.Dc(), &all, brush);
    ::DeleteObject(brush);
    HICON icon = static_cast<HICON>(
        ::LoadImageA(module, MAKEINTRESOURCEA(id), IMAGE_ICON, size, size, 0));
    if (icon) {
        ::DrawIconEx(canvas.Dc(), 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
        ::DestroyIcon(icon);
    }
    return canvas.Take();
}

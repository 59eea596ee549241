#include "tests/support/Screenshot.h"

#include <gdiplus.h>

#include "tests/support/Canvas.h"
#include "tests/support/Files.h"
#include "tests/support/GdiplusSession.h"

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

bool SavePng(const Pixels& pixels, const std::string& path) {
    GdiplusSession session;
    if (session.Status() != Gdiplus::Ok) return false;
    const int chars = ::MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
    if (chars == 0) return false;
    std::wstring wide(static_cast<size_t>(chars), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, &wide[0], chars);
    Gdiplus::Bitmap bitmap(pixels.width, pixels.height, pixels.width * 4, PixelFormat32bppARGB,
                           reinterpret_cast<BYTE*>(const_cast<uint32_t*>(pixels.argb.data())));
    static const CLSID kPng = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
    return bitmap.Save(wide.c_str(), &kPng, nullptr) == Gdiplus::Ok;
}

std::string SaveScreenshot(const Pixels& pixels, const std::string& name) {
    std::string dir = BinDir() + "\\..\\screenshots";
    ::CreateDirectoryA(dir.c_str(), nullptr);
    std::string path = dir + "\\" + name + ".png";
    SavePng(pixels, path);
    return path;
}

Pixels RenderIcon(HMODULE module, int id, int size, uint32_t background) {
    Canvas canvas(size, size);
    canvas.Fill(background);
    HICON icon = static_cast<HICON>(
        ::LoadImageA(module, MAKEINTRESOURCEA(id), IMAGE_ICON, size, size, 0));
    if (icon) {
        ::DrawIconEx(canvas.Dc(), 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
        ::DestroyIcon(icon);
    }
    return canvas.Take();
}

#pragma once
// Drawing surfaces for tests: a 32-bit top-down DIB section in a memory DC, and GDI+ kept
// running for a test's lifetime (the programs start it themselves; a test has to, too).
#include <windows.h>

#include <cstdint>

#include "tests/support/Screenshot.h"

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC Dc() const { return m_dc; }
    void Fill(uint32_t rgb);
    // The pixels drawn so far, every alpha byte set (a screen is opaque).
    Pixels Take() const;

private:
    int m_width, m_height;
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
    uint32_t* m_bits = nullptr;
};

class GdiplusSession {
public:
    GdiplusSession();
    ~GdiplusSession();
    GdiplusSession(const GdiplusSession&) = delete;
    GdiplusSession& operator=(const GdiplusSession&) = delete;

private:
    ULONG_PTR m_token = 0;
};

#pragma once
// A drawing surface for tests: a 32-bit top-down DIB section in a memory DC.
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

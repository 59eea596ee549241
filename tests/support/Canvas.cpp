#include "tests/support/Canvas.h"

Canvas::Canvas(int width, int height)
    : m_width(width), m_height(height), m_dc(::CreateCompatibleDC(nullptr)) {
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    m_bitmap = ::CreateDIBSection(m_dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    m_bits = static_cast<uint32_t*>(bits);
    m_old = ::SelectObject(m_dc, m_bitmap);
}

Canvas::~Canvas() {
    ::SelectObject(m_dc, m_old);
    ::DeleteObject(m_bitmap);
    ::DeleteDC(m_dc);
}

void Canvas::Fill(uint32_t rgb) {
    ::GdiFlush();
    for (int i = 0; i < m_width * m_height; ++i) m_bits[i] = rgb & 0x00FFFFFFu;
}

Pixels Canvas::Take() const {
    ::GdiFlush();
    Pixels p;
    p.width = m_width;
    p.height = m_height;
    p.argb.assign(m_bits, m_bits + static_cast<size_t>(m_width) * m_height);
    for (uint32_t& px : p.argb) px |= 0xFF000000u;
    return p;
}

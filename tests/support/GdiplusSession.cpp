#include "tests/support/GdiplusSession.h"

GdiplusSession::GdiplusSession() {
    Gdiplus::GdiplusStartupInput input;
    m_status = Gdiplus::GdiplusStartup(&m_token, &input, nullptr);
}

GdiplusSession::~GdiplusSession() {
    if (m_status == Gdiplus::Ok) Gdiplus::GdiplusShutdown(m_token);
}

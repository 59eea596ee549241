#pragma once
// GDI+ kept running for as long as the object lives. The programs start it themselves, so
// a test or helper that decodes, draws or saves with GDI+ has to, too.
#include <windows.h>
#include <gdiplus.h>

class GdiplusSession {
public:
    GdiplusSession();
    ~GdiplusSession();
    GdiplusSession(const GdiplusSession&) = delete;
    GdiplusSession& operator=(const GdiplusSession&) = delete;

    // What GdiplusStartup returned: Gdiplus::Ok once GDI+ runs.
    Gdiplus::Status Status() const { return m_status; }

private:
    ULONG_PTR m_token = 0;
    Gdiplus::Status m_status;
};

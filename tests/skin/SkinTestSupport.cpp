#include "tests/skin/SkinTestSupport.h"

#include <gdiplus.h>
#include <tlhelp32.h>

#include <cstdlib>
#include <cstring>

#include "framework/CWnd.h"
#include "skin/CTPButton.h"

StreamOnBytes::StreamOnBytes(const void* data, size_t size) {
    HGLOBAL hMem = ::GlobalAlloc(GMEM_MOVEABLE, size ? size : 1);
    if (!hMem) return;
    if (size) {
        void* p = ::GlobalLock(hMem);
        std::memcpy(p, data, size);
        ::GlobalUnlock(hMem);
    }
    if (FAILED(::CreateStreamOnHGlobal(hMem, TRUE, &m_pStream))) {
        ::GlobalFree(hMem);
        m_pStream = nullptr;
        return;
    }
    ULARGE_INTEGER length;
    length.QuadPart = size;
    m_pStream->SetSize(length);
}

StreamOnBytes::~StreamOnBytes() {
    if (m_pStream) m_pStream->Release();
}

std::vector<uint8_t> TestResource(int id) {
    HRSRC hRes = ::FindResourceA(nullptr, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(10));  // RT_RCDATA
    if (!hRes) return {};
    HGLOBAL hData = ::LoadResource(nullptr, hRes);
    const auto* p = static_cast<const uint8_t*>(hData ? ::LockResource(hData) : nullptr);
    if (!p) return {};
    return std::vector<uint8_t>(p, p + ::SizeofResource(nullptr, hRes));
}

Pixels DecodePixels(IStream* stream, bool overBlack) {
    Pixels out;
    if (!stream) return out;
    LARGE_INTEGER start = {};
    stream->Seek(start, STREAM_SEEK_SET, nullptr);
    Gdiplus::Bitmap bitmap(stream);
    if (bitmap.GetLastStatus() != Gdiplus::Ok) return out;
    out.width = static_cast<int>(bitmap.GetWidth());
    out.height = static_cast<int>(bitmap.GetHeight());
    Gdiplus::Rect all(0, 0, out.width, out.height);
    Gdiplus::BitmapData data;
    // Premultiplied colours are the colours over black.
    const Gdiplus::PixelFormat format = overBlack ? PixelFormat32bppPARGB : PixelFormat32bppARGB;
    if (bitmap.LockBits(&all, Gdiplus::ImageLockModeRead, format, &data) != Gdiplus::Ok) {
        return Pixels();
    }
    out.argb.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(data.Scan0) + y * data.Stride);
        for (int x = 0; x < out.width; ++x) out.argb[static_cast<size_t>(y) * out.width + x] = row[x] | 0xFF000000u;
    }
    bitmap.UnlockBits(&data);
    return out;
}

Pixels Crop(const Pixels& pixels, int x, int y, int w, int h) {
    Pixels out;
    if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > pixels.width || y + h > pixels.height) return out;
    out.width = w;
    out.height = h;
    out.argb.reserve(static_cast<size_t>(w) * h);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) out.argb.push_back(pixels.At(x + col, y + row) | 0xFF000000u);
    return out;
}

bool SamePixels(const Pixels& a, const Pixels& b, int tolerance) {
    if (a.width != b.width || a.height != b.height || a.argb.size() != b.argb.size()) return false;
    for (size_t i = 0; i < a.argb.size(); ++i) {
        for (int shift = 0; shift < 24; shift += 8) {
            const int ca = static_cast<int>((a.argb[i] >> shift) & 0xFF);
            const int cb = static_cast<int>((b.argb[i] >> shift) & 0xFF);
            if (std::abs(ca - cb) > tolerance) return false;
        }
    }
    return true;
}

int MatchCell(const Pixels& drawn, const Pixels& strip, int cellWidth, int tolerance) {
    if (cellWidth <= 0) return -1;
    for (int cell = 0; (cell + 1) * cellWidth <= strip.width; ++cell) {
        if (SamePixels(drawn, Crop(strip, cell * cellWidth, 0, cellWidth, strip.height), tolerance)) return cell;
    }
    return -1;
}

Pixels DrawThroughParent(CWnd& parent, CTPButton& button, int width, int height, UINT itemState) {
    const bool empty = width <= 0 || height <= 0;
    if (empty) width = height = 1;  // still ask for the draw, into a canvas nobody reads
    Canvas canvas(width, height);
    canvas.Fill(CANVAS_MARK);

    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = static_cast<UINT>(::GetDlgCtrlID(button.m_hWnd));
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = itemState;
    dis.hwndItem = button.m_hWnd;
    dis.hDC = canvas.Dc();
    dis.rcItem = RECT{0, 0, width, height};
    if (button.m_hWnd) {
        ::SendMessageA(parent.m_hWnd, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    } else {
        button.DrawItem(&dis);  // an unbound button has no window to name in the request
    }
    return empty ? Pixels() : canvas.Take();
}

std::set<DWORD> ThreadIds() {
    std::set<DWORD> ids;
    HANDLE snap = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snap == INVALID_HANDLE_VALUE) return ids;
    THREADENTRY32 te = {};
    te.dwSize = sizeof te;
    const DWORD pid = ::GetCurrentProcessId();
    for (BOOL more = ::Thread32First(snap, &te); more; more = ::Thread32Next(snap, &te)) {
        if (te.th32OwnerProcessID == pid) ids.insert(te.th32ThreadID);
        te.dwSize = sizeof te;
    }
    ::CloseHandle(snap);
    return ids;
}

std::set<DWORD> NewThreads(const std::set<DWORD>& before, const std::set<DWORD>& after) {
    std::set<DWORD> fresh;
    for (DWORD id : after)
        if (!before.count(id)) fresh.insert(id);
    return fresh;
}

RECT ChildRect(HWND hWnd) {
    RECT r = {};
    ::GetWindowRect(hWnd, &r);
    if (HWND parent = ::GetParent(hWnd); parent && (::GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_CHILD)) {
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    }
    return r;
}

RegionFacts WindowRegionFacts(HWND hWnd) {
    RegionFacts facts;
    HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
    if (::GetWindowRgn(hWnd, hRgn) != ERROR) {
        const DWORD size = ::GetRegionData(hRgn, 0, nullptr);
        std::vector<uint8_t> data(size);
        auto* rd = reinterpret_cast<RGNDATA*>(data.data());
        if (size && ::GetRegionData(hRgn, size, rd)) {
            facts.count = static_cast<int>(rd->rdh.nCount);
            facts.bounds = rd->rdh.rcBound;
        }
    }
    ::DeleteObject(hRgn);
    return facts;
}

int CountFiles(const std::string& folder) {
    WIN32_FIND_DATAA fd;
    HANDLE h = ::FindFirstFileA((folder + "\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return 0;
    int n = 0;
    do {
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++n;
    } while (::FindNextFileA(h, &fd));
    ::FindClose(h);
    return n;
}

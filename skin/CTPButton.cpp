#include "skin/CTPButton.h"

#include <commctrl.h>
#include <process.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "framework/AfxWait.h"

IMPLEMENT_DYNAMIC(CTPButton, CButton)

BEGIN_MESSAGE_MAP(CTPButton, CButton)
    ON_MESSAGE(WM_MOUSEMOVE, OnMouseMove)
    ON_MESSAGE(WM_MOUSEHOVER, OnMouseHover)
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    ON_MESSAGE(WM_LBUTTONDOWN, OnLButtonDown)
    ON_MESSAGE(WM_LBUTTONUP, OnLButtonUp)
    ON_MESSAGE(WM_ERASEBKGND, OnEraseBkgnd)
    ON_MESSAGE(WM_DESTROY, OnDestroy)
END_MESSAGE_MAP()

namespace {

// The worker only selects a frame and invalidates between its waits, so once woken it ends
// at once; the bound only guards the dialog against a GDI+ call that never returns.
const DWORD ANIM_STOP_WAIT_MS = 2000;

void Trace(const char* text, unsigned long value) {
    char line[128];
    std::snprintf(line, sizeof line, "CTPButton: %s (%lu)", text, value);
    ::OutputDebugStringA(line);
}

}  // namespace

Gdiplus::Bitmap* DecodeSkinImage(IStream* stream) {
    IStream* clone = nullptr;
    if (stream && SUCCEEDED(stream->Clone(&clone)) && clone) {
        LARGE_INTEGER start = {};
        clone->Seek(start, STREAM_SEEK_SET, nullptr);
    }
    // GDI+ takes its own reference on what it keeps.
    Gdiplus::Bitmap* bitmap = new Gdiplus::Bitmap(clone ? clone : stream);
    if (clone) clone->Release();
    return bitmap;
}

CTPButton::CTPButton() { ::InitializeCriticalSection(&m_csImage); }

CTPButton::~CTPButton() {
    // An object destroyed while still bound never sees WM_DESTROY (the framework unbinds
    // first), so the worker may still be running here.
    ReleaseImage();
    ::DeleteCriticalSection(&m_csImage);
}

BOOL CTPButton::LoadSkin(UINT id, CWnd* parent, IStream* stream, int cells) {
    if (cells < 1) return FALSE;
    if (!DecodeImage(stream)) return FALSE;
    if (!SubclassDlgItem(id, parent)) return FALSE;
    MeasureImage(cells);
    SetWindowPos(nullptr, 0, 0, m_nCellWidth, m_nImageHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_SHOWWINDOW);
    StartAnimationIfFramed();
    return TRUE;
}

void CTPButton::SetImage(IStream* stream) {
    if (!DecodeImage(stream)) return;
    MeasureImage(SKIN_STRIP_CELLS);
    StartAnimationIfFramed();
    // A button already on screen would otherwise keep showing the old strip until
    // something else repaints it.
    Repaint();
}

void CTPButton::SetHighlight(BYTE mark) {
    m_nHighlight = mark;
    m_nState = STATE_NORMAL;
}

bool CTPButton::DecodeImage(IStream* stream) {
    ReleaseImage();
    m_nFramePos = 0;
    m_pImage = DecodeSkinImage(stream);
    return m_pImage != nullptr;
}

void CTPButton::MeasureImage(int cells) {
    m_nImageWidth = static_cast<int>(m_pImage->GetWidth());
    m_nImageHeight = static_cast<int>(m_pImage->GetHeight());
    m_nCellWidth = m_nImageWidth / cells;
}

void CTPButton::StartAnimationIfFramed() {
    m_nFrameCount = 0;
    const UINT dimensions = m_pImage->GetFrameDimensionsCount();
    if (dimensions == 0) return;
    std::vector<GUID> list;
    try {
        list.resize(dimensions);
    } catch (const std::bad_alloc&) {
        return;
    }
    if (m_pImage->GetFrameDimensionsList(list.data(), dimensions) != Gdiplus::Ok) return;
    m_nFrameCount = m_pImage->GetFrameCount(&list[0]);
    if (m_nFrameCount < 2) return;

    const UINT size = m_pImage->GetPropertyItemSize(PropertyTagFrameDelay);
    if (size >= sizeof(Gdiplus::PropertyItem)) {
        m_pFrameDelays = static_cast<Gdiplus::PropertyItem*>(std::malloc(size));
    }
    if (!m_pFrameDelays ||
        m_pImage->GetPropertyItem(PropertyTagFrameDelay, size, m_pFrameDelays) != Gdiplus::Ok) {
        // Without delays the first frame stays, as a still image.
        std::free(m_pFrameDelays);
        m_pFrameDelays = nullptr;
        m_nFrameCount = 0;
        return;
    }

    m_hAnimWake = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    uintptr_t thread = m_hAnimWake ? _beginthreadex(nullptr, 0, AnimationThread, this, 0, nullptr) : 0;
    if (!thread) {
        Trace("cannot start the animation thread, error", ::GetLastError());
        if (m_hAnimWake) ::CloseHandle(m_hAnimWake);
        m_hAnimWake = nullptr;
        m_nFrameCount = 0;
        return;
    }
    m_hAnimThread = reinterpret_cast<HANDLE>(thread);
}

DWORD CTPButton::FrameDelayMs(const Gdiplus::PropertyItem* delays, UINT frame) {
    // A delay table shorter than the frame count reads as 0 for the missing frames.
    const UINT entries = delays->length / sizeof(UINT32);
    if (frame >= entries) return 0;
    UINT32 hundredths;
    std::memcpy(&hundredths, static_cast<const BYTE*>(delays->value) + frame * sizeof hundredths,
                sizeof hundredths);
    return static_cast<DWORD>(hundredths) * 10;
}

unsigned __stdcall CTPButton::AnimationThread(void* param) {
    auto* self = static_cast<CTPButton*>(param);
    // The GUI thread set these before starting this thread and changes them only after
    // StopAnimation has joined it. Working on copies keeps a thread that failed to stop in
    // time away from the fields the GUI thread resets after giving up on it.
    Gdiplus::Bitmap* const image = self->m_pImage;
    const Gdiplus::PropertyItem* const delays = self->m_pFrameDelays;
    const UINT frames = self->m_nFrameCount;
    const HWND hWnd = self->m_hWnd;
    const HANDLE wake = self->m_hAnimWake;
    UINT pos = self->m_nFramePos;
    while (frames != 0) {
        ::EnterCriticalSection(&self->m_csImage);
        image->SelectActiveFrame(&Gdiplus::FrameDimensionTime, pos);
        ::LeaveCriticalSection(&self->m_csImage);
        const DWORD delay = FrameDelayMs(delays, pos);
        pos = (pos + 1) % frames;
        self->m_nFramePos = pos;
        // An unbound button has no window, and InvalidateRect(nullptr) would repaint them all.
        if (hWnd) ::InvalidateRect(hWnd, nullptr, TRUE);
        // The frame's delay, cut short by StopAnimation.
        if (::WaitForSingleObject(wake, delay) != WAIT_TIMEOUT) break;
    }
    return 0;
}

bool CTPButton::StopAnimation() {
    if (!m_hAnimThread) return true;
    ::SetEvent(m_hAnimWake);
    if (AfxWaitAnsweringSentMessages(m_hAnimThread, ANIM_STOP_WAIT_MS) != WAIT_OBJECT_0) {
        Trace("animation thread did not end; its image is left allocated, thread id",
              ::GetThreadId(m_hAnimThread));
        ::CloseHandle(m_hAnimThread);
        m_hAnimThread = nullptr;
        m_hAnimWake = nullptr;  // still waited on by the thread: left open
        return false;
    }
    ::CloseHandle(m_hAnimThread);
    ::CloseHandle(m_hAnimWake);
    m_hAnimThread = nullptr;
    m_hAnimWake = nullptr;
    return true;
}

void CTPButton::ReleaseImage() {
    const bool stopped = StopAnimation();
    m_nFrameCount = 0;
    if (stopped) {
        std::free(m_pFrameDelays);
        delete m_pImage;
    }
    m_pFrameDelays = nullptr;
    m_pImage = nullptr;
}

void CTPButton::Repaint() {
    // After WM_NCDESTROY the handle is null, and a null window means every window.
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CTPButton::DrawItem(LPDRAWITEMSTRUCT item) {
    Gdiplus::Graphics graphics(item->hDC);
    // The system shows the button pushed without a click of ours (the space key): take the
    // pressed look, unless the latch says a click of ours is under way.
    if (!m_bLatch && (item->itemState & ODS_SELECTED)) m_nState = STATE_PRESSED;

    ::EnterCriticalSection(&m_csImage);
    int cell = 0;
    switch (m_nState) {
    case STATE_HOVER:
        cell = 1;
        break;
    case STATE_PRESSED:
        cell = 2;
        break;
    default:
        cell = m_nHighlight == 1 ? 1 : 0;
        break;
    }
    if (m_pImage) {
        // No erase and no scaling: one cell, pixel for pixel, over whatever is there.
        graphics.DrawImage(m_pImage, Gdiplus::Rect(0, 0, m_nCellWidth, m_nImageHeight),
                           cell * m_nCellWidth, 0, m_nCellWidth, m_nImageHeight, Gdiplus::UnitPixel);
    }
    ::LeaveCriticalSection(&m_csImage);
}

LRESULT CTPButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDBLCLK) message = WM_NULL;
    return CButton::DefWindowProc(message, wParam, lParam);
}

LRESULT CTPButton::OnMouseMove(WPARAM flags, LPARAM) {
    // While the left button is held the system's button would track the pointer in and out
    // of its pushed look, and hover tracking would replace the pressed cell: neither is wanted.
    if (flags & MK_LBUTTON) return 0;
    const LRESULT result = Default();
    if (m_nState != STATE_HOVER) {
        TRACKMOUSEEVENT tme = {};
        tme.cbSize = sizeof tme;
        tme.dwFlags = TME_HOVER | TME_LEAVE;
        tme.hwndTrack = m_hWnd;
        tme.dwHoverTime = 1;
        if (_TrackMouseEvent(&tme)) Repaint();
    }
    return result;
}

LRESULT CTPButton::OnMouseHover(WPARAM, LPARAM) {
    m_nState = STATE_HOVER;
    Repaint();
    return 0;
}

LRESULT CTPButton::OnMouseLeave(WPARAM, LPARAM) {
    m_nState = STATE_NORMAL;
    Repaint();
    return 0;
}

LRESULT CTPButton::OnLButtonDown(WPARAM, LPARAM) {
    const LRESULT result = Default();  // capture, pushed look, focus
    m_bLatch = !m_bLatch;
    m_nState = STATE_PRESSED;
    Repaint();
    return result;
}

LRESULT CTPButton::OnLButtonUp(WPARAM, LPARAM) {
    // The parent gets BN_CLICKED in here and may close the dialog; Repaint copes with a
    // window that is gone.
    const LRESULT result = Default();
    m_nState = STATE_NORMAL;
    Repaint();
    return result;
}

LRESULT CTPButton::OnEraseBkgnd(WPARAM, LPARAM) { return TRUE; }

LRESULT CTPButton::OnDestroy(WPARAM, LPARAM) {
    // The system's button needs nothing at WM_DESTROY; only the image goes.
    ReleaseImage();
    return 0;
}

#include "skin/CTPButton.h"

#include <commctrl.h>
#include <process.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "framework/AfxWait.h"
#include "framework/Trace.h"
#include "skin/SkinArchive.h"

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

}  // namespace

// What the animation worker uses. The button and the worker each hold a reference, and the
// last to let go frees it all.
struct CTPButton::Animation {
    Animation(Gdiplus::Bitmap* image, UniqueMalloc<Gdiplus::PropertyItem> delays, UINT frames,
              HWND hWnd, UniqueHandle wake)
        : pImage(image), pDelays(std::move(delays)), nFrames(frames), hWnd(hWnd), hWake(std::move(wake)) {
        ::InitializeCriticalSection(&csImage);
    }
    ~Animation() { ::DeleteCriticalSection(&csImage); }
    void Release() {
        if (::InterlockedDecrement(&nRefs) == 0) delete this;
    }

    LONG nRefs = 2;
    CRITICAL_SECTION csImage;  // frame selection (worker) against drawing (GUI)
    std::unique_ptr<Gdiplus::Bitmap> pImage;
    const UniqueMalloc<Gdiplus::PropertyItem> pDelays;  // 0x5100, hundredths of a second
    const UINT nFrames;
    const HWND hWnd;
    const UniqueHandle hWake;  // set to cut the worker's frame wait short and end it
};

namespace {

// The frames along the image's first dimension: 0 when it has none, 1 for a still image.
UINT FrameCount(Gdiplus::Image* image) {
    const UINT dimensions = image->GetFrameDimensionsCount();
    if (dimensions == 0) return 0;
    std::vector<GUID> list;
    try {
        list.resize(dimensions);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    if (image->GetFrameDimensionsList(list.data(), dimensions) != Gdiplus::Ok) return 0;
    return image->GetFrameCount(&list[0]);
}

Gdiplus::Bitmap* DecodeStream(IStream* stream) {
    IStream* clone = nullptr;
    if (stream && SUCCEEDED(stream->Clone(&clone)) && clone) {
        LARGE_INTEGER start = {};
        clone->Seek(start, STREAM_SEEK_SET, nullptr);
    }
    // GDI+'s own operator new answers a failed allocation with null and a plain new would
    // construct on it: the memory is had first, and its failure reported.
    void* memory = Gdiplus::DllExports::GdipAlloc(sizeof(Gdiplus::Bitmap));
    // GDI+ takes its own reference on what it keeps.
    Gdiplus::Bitmap* bitmap = memory ? ::new (memory) Gdiplus::Bitmap(clone ? clone : stream) : nullptr;
    if (!bitmap)
        Trace("CTPButton: no memory for an image object of this many bytes (%lu)",
              static_cast<unsigned long>(sizeof(Gdiplus::Bitmap)));
    if (clone) clone->Release();
    return bitmap;
}

// A copy of a still picture with pixels, or null: a multi-frame image keeps a decoder of
// its own, which its animation moves from frame to frame.
Gdiplus::Bitmap* CopyOfStill(Gdiplus::Bitmap* picture) {
    if (!picture || picture->GetWidth() == 0 || FrameCount(picture) > 1) return nullptr;
    const Gdiplus::Rect all(0, 0, static_cast<INT>(picture->GetWidth()), static_cast<INT>(picture->GetHeight()));
    Gdiplus::Bitmap* copy = picture->Clone(all, picture->GetPixelFormat());
    if (copy && copy->GetLastStatus() != Gdiplus::Ok) {
        delete copy;
        copy = nullptr;
    }
    return copy;
}

}  // namespace

Gdiplus::Bitmap* DecodeSkinImage(IStream* stream) {
    // Every opening of a pop-up asks for the same archive members again: a copy of the one
    // decoded picture costs a fraction of decoding (bench/popup_latency.sh).
    SkinMember* member = SkinArchive::MemberOfStream(stream);
    if (!member) return DecodeStream(stream);
    if (!member->m_pDecoded) member->m_pDecoded = DecodeStream(stream);
    if (Gdiplus::Bitmap* copy = CopyOfStill(member->m_pDecoded)) return copy;
    return DecodeStream(stream);
}

CTPButton::CTPButton() = default;

CTPButton::~CTPButton() {
    // An object destroyed while still bound never sees WM_DESTROY (the framework unbinds
    // first), so the worker may still be running here.
    ReleaseImage();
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
    m_pImage = DecodeSkinImage(stream);
    return m_pImage != nullptr;
}

void CTPButton::MeasureImage(int cells) {
    m_nImageWidth = static_cast<int>(m_pImage->GetWidth());
    m_nImageHeight = static_cast<int>(m_pImage->GetHeight());
    m_nCellWidth = m_nImageWidth / cells;
}

void CTPButton::StartAnimationIfFramed() {
    const UINT frames = FrameCount(m_pImage);
    if (frames < 2) return;

    UniqueMalloc<Gdiplus::PropertyItem> delays;
    const UINT size = m_pImage->GetPropertyItemSize(PropertyTagFrameDelay);
    if (size >= sizeof(Gdiplus::PropertyItem)) {
        delays.reset(static_cast<Gdiplus::PropertyItem*>(std::malloc(size)));
    }
    if (!delays || m_pImage->GetPropertyItem(PropertyTagFrameDelay, size, delays.get()) != Gdiplus::Ok) {
        // Without delays the first frame stays, as a still image.
        return;
    }
    UniqueHandle wake(::CreateEventA(nullptr, TRUE, FALSE, nullptr));
    std::unique_ptr<Animation> animation(
        wake ? new (std::nothrow) Animation(m_pImage, std::move(delays), frames, m_hWnd, std::move(wake))
             : nullptr);
    uintptr_t thread =
        animation ? _beginthreadex(nullptr, 0, AnimationThread, animation.get(), 0, nullptr) : 0;
    if (!thread) {
        Trace("CTPButton: cannot start the animation thread, error (%lu)",
              static_cast<unsigned long>(::GetLastError()));
        // The image stays the button's, as a still image.
        if (animation) animation->pImage.release();
        return;
    }
    m_pAnimation = animation.release();  // the image is the animation's from here on
    m_hAnimThread.reset(reinterpret_cast<HANDLE>(thread));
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
    Animation* const a = static_cast<Animation*>(param);
    UINT pos = 0;
    for (;;) {
        ::EnterCriticalSection(&a->csImage);
        a->pImage->SelectActiveFrame(&Gdiplus::FrameDimensionTime, pos);
        ::LeaveCriticalSection(&a->csImage);
        const DWORD delay = FrameDelayMs(a->pDelays.get(), pos);
        pos = (pos + 1) % a->nFrames;
        // An unbound button has no window, and InvalidateRect(nullptr) would repaint them all.
        if (a->hWnd) ::InvalidateRect(a->hWnd, nullptr, TRUE);
        // The frame's delay, cut short by StopAnimation.
        if (::WaitForSingleObject(a->hWake.get(), delay) != WAIT_TIMEOUT) break;
    }
    a->Release();
    return 0;
}

void CTPButton::StopAnimation() {
    ::SetEvent(m_pAnimation->hWake.get());
    if (AfxWaitAnsweringSentMessages(m_hAnimThread.get(), ANIM_STOP_WAIT_MS) != WAIT_OBJECT_0)
        Trace("CTPButton: animation thread did not end; what it uses stays until it does, "
              "thread id (%lu)",
              static_cast<unsigned long>(::GetThreadId(m_hAnimThread.get())));
    m_hAnimThread.reset();
}

void CTPButton::ReleaseImage() {
    if (m_pAnimation) {
        StopAnimation();
        m_pAnimation->Release();
        m_pAnimation = nullptr;
    } else {
        delete m_pImage;
    }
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
    if (!m_pImage) return;
    if (!m_pAnimation) {
        DrawCell(graphics, cell);
        return;
    }
    ::EnterCriticalSection(&m_pAnimation->csImage);
    DrawCell(graphics, cell);
    ::LeaveCriticalSection(&m_pAnimation->csImage);
}

void CTPButton::DrawCell(Gdiplus::Graphics& graphics, int cell) {
    // No erase and no scaling: one cell, pixel for pixel, over whatever is there.
    graphics.DrawImage(m_pImage, Gdiplus::Rect(0, 0, m_nCellWidth, m_nImageHeight),
                       cell * m_nCellWidth, 0, m_nCellWidth, m_nImageHeight, Gdiplus::UnitPixel);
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

#pragma once
// The skinned dialogs' owner-drawn push button: its whole look is one cell of a horizontal
// image strip (cell 0 normal, 1 hover and highlight mark, 2 pressed), drawn with GDI+.
//
// Guarantees:
// - LoadSkin binds the object to the parent's button control, decodes the strip and makes
//   the button exactly one cell big, keeping its place. A null or undecodable stream gives
//   an image without pixels: the button is bound, 0 x 0, and draws nothing.
// - The button follows the mouse (hover after 1 ms at rest, leave, press, release), ignores
//   moves with the left button held, and turns double clicks into nothing, so a double
//   click is one press and one BN_CLICKED. Clicks reach the parent as BN_CLICKED from the
//   system's button.
// - An image with two or more frames in time (an animated GIF) is stepped on a worker
//   thread of the button's own, each frame shown for its own delay. Frame selection and
//   drawing never overlap. The worker is stopped on WM_DESTROY, when SetImage replaces the
//   image, and in the destructor. What it uses (image, delay table, lock, wake event) is
//   shared with it and freed by the last of the two to let go, so a worker that does not
//   end within its bound never reaches into a button that is gone.
//
// The object owns its image, its delay table and its worker; the stream is borrowed and
// not kept (the image reads a private clone of it).
// Everything but the worker runs on the thread that owns the dialog.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include "core/Ownership.h"
#include "framework/CButton.h"

// Decodes a skin stream into a new GDI+ bitmap: one without pixels (width 0) when the stream
// is null or not an image; null only when no object could be made at all.
// The archive shares one stream among all its users and rewinds it for each, while GDI+
// may read an image's stream again after decoding (frames of a multi-frame image), so the
// bitmap reads a clone with a position of its own, from the first byte.
Gdiplus::Bitmap* DecodeSkinImage(IStream* stream);

class CTPButton : public CButton {
    DECLARE_DYNAMIC(CTPButton)

    enum : int { STATE_NORMAL = 0, STATE_HOVER = 1, STATE_PRESSED = 2 };
    enum : int { SKIN_STRIP_CELLS = 4 };  // cells of every strip in this system

    CTPButton();
    ~CTPButton() override;

    // Binds to control id of parent, decodes stream (may be null) as a strip of cells cells
    // (at least 1), sizes the button to one cell with SWP_NOMOVE | SWP_NOZORDER |
    // SWP_SHOWWINDOW and starts the animation of a multi-frame image. Nonzero when the
    // button is bound; 0 when cells is below 1, no image object could be made, or the parent
    // has no such control (the image is then kept, unshown).
    BOOL LoadSkin(UINT id, CWnd* parent, IStream* stream, int cells);
    // Replaces the strip (4 cells) without resizing the window; the previous image's
    // animation has ended and the image is released before the new one is decoded.
    void SetImage(IStream* stream);
    // Mark 1 shows the hover cell while the state is normal. Resets the state to normal;
    // does not repaint (the caller invalidates when it is done changing marks).
    void SetHighlight(BYTE mark);

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    // Double clicks reach the system's button as WM_NULL, so they do nothing.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // Handler signatures: LRESULT OnXxx(WPARAM, LPARAM) as the message arrives.
    LRESULT OnMouseMove(WPARAM flags, LPARAM point);
    LRESULT OnMouseHover(WPARAM flags, LPARAM point);
    LRESULT OnMouseLeave(WPARAM, LPARAM);
    LRESULT OnLButtonDown(WPARAM flags, LPARAM point);
    LRESULT OnLButtonUp(WPARAM flags, LPARAM point);
    LRESULT OnEraseBkgnd(WPARAM dc, LPARAM);
    LRESULT OnDestroy(WPARAM, LPARAM);

    DECLARE_MESSAGE_MAP()

private:
    struct Animation;
    static unsigned __stdcall AnimationThread(void* param);
    // Wakes the animation thread and waits a bounded time for its end.
    void StopAnimation();
    // Stops the animation and lets go of the image (with the animation's last reference
    // when it has one).
    void ReleaseImage();
    // Releases the old image (its animation ended first) and decodes the new one.
    bool DecodeImage(IStream* stream);
    void MeasureImage(int cells);
    // Frame count, delay table and animation thread for a multi-frame image.
    void StartAnimationIfFramed();
    static DWORD FrameDelayMs(const Gdiplus::PropertyItem* delays, UINT frame);
    void Repaint();
    void DrawCell(Gdiplus::Graphics& graphics, int cell);

    BOOL m_bLatch = FALSE;             // flips on every left-button press
    int m_nState = STATE_NORMAL;
    int m_nImageWidth = 0;
    int m_nImageHeight = 0;            // also the cell height
    int m_nCellWidth = 0;
    Gdiplus::Bitmap* m_pImage = nullptr;  // owned by m_pAnimation while there is one
    BYTE m_nHighlight = 0;

    Animation* m_pAnimation = nullptr;  // this button's reference, for a multi-frame image
    UniqueHandle m_hAnimThread;         // joined by StopAnimation
};

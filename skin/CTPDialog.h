#pragma once
// The base of the skinned pop-up dialogs: a caption-less template turned into a window of
// exactly a background image's size and shape.
//
// Guarantees:
// - The background is decoded once, at construction, and painted 1:1 over black, so partly
//   transparent pixels blend over black. Pixels whose alpha is 0 are not part of the window:
//   clicks there fall through to whatever lies beneath.
// - OnInitDialog (called by the derived dialog once its controls are skinned) shapes the
//   window, moves it to the screen origin at the background's size and shows it; with no
//   usable background it ends the dialog with -1 before anything is shown.
// - A left press on the dialog's own surface drags the window, as its caption would.
// - On Windows Vista (version codes 11 and 12 only) the desktop window manager is asked for
//   composition, non-client rendering and blur behind; dwmapi.dll is loaded at the first
//   such call and never on other systems.
// - The background is released at WM_DESTROY; the window region belongs to the window.
//
// Streams passed in are borrowed from the skin archive and not kept.
// GUI thread only.
#include <windows.h>
#include <objidl.h>
#include <dwmapi.h>
#include <gdiplus.h>

#include "framework/CDialog.h"
#include "skin/SkinArchive.h"

// What the dialog asks of the system that differs between Windows versions: the version
// code and the three entry points of dwmapi.dll. Tests replace it to run the Vista path on
// any system and to see the calls.
struct CTPDialogSystem {
    int (*pfnVersionCode)();
    HRESULT(WINAPI* pfnEnableComposition)(UINT action);  // dwmapi ordinal 102
    HRESULT(WINAPI* pfnSetWindowAttribute)(HWND hWnd, DWORD attribute, LPCVOID value, DWORD size);
    HRESULT(WINAPI* pfnEnableBlurBehindWindow)(HWND hWnd, const DWM_BLURBEHIND* blur);
};

class CTPDialog : public CDialog {
    DECLARE_DYNAMIC(CTPDialog)

    // background may be null; a missing or undecodable image leaves m_nBkWidth at 0.
    CTPDialog(UINT templateId, CWnd* parent, IStream* background);
    ~CTPDialog() override;

    // Shapes, sizes and shows the window. FALSE after EndDialog(-1) when the background
    // has no size or the framework's initialisation fails.
    BOOL OnInitDialog() override;

    // Swaps the background: new size and shape at the same place, left hidden for the
    // caller to show. false after EndDialog(-1) when the new image has no size.
    bool ReplaceBackground(IStream* background);

    // Gives control (a member of this dialog for control id) its strip from the first line
    // for id in the image list and its place from the first line for id in the position
    // list, both archive members. Only a CTPButton takes a strip (4 cells); a line whose
    // right edge is negative only moves the control, any other takes the rectangle and shows
    // it. Ends early, leaving what was done, when: control is null; a list is missing; the
    // strip cannot be bound (no control id in the dialog); a position line up to the one for
    // id names an id the dialog lacks. Scratch files are gone when it returns.
    void LoadControlSkin(CWnd* control, UINT id, const SkinArchive& archive, const char* imageList,
                         const char* positionList);

    // A region of every pixel of image whose alpha differs from key, in image coordinates;
    // the caller owns it until a window takes it. Pixels that cannot be read count as the
    // last one that could (opaque before the first). Read from the bitmap's bits locked once
    // as 32bpp ARGB, where no single pixel can fail; a bitmap that cannot be locked is read
    // one pixel at a time (skin/AlphaRegionGdiplus.h).
    static HRGN CreateRegionFromAlpha(Gdiplus::Bitmap* image, BYTE key);

    // The running system's version code (skin/WindowsVersion.h), or the test seam's.
    int GetWindowsVersionCode() const;

    // Replaces the version probe and the dwmapi binding; null puts the real ones back.
    static void SetSystemForTesting(const CTPDialogSystem* system);

protected:
    // Handler signatures: LRESULT OnXxx(WPARAM, LPARAM) as the message arrives.
    LRESULT OnDwmMessage(WPARAM, LPARAM);
    LRESULT OnDestroy(WPARAM, LPARAM);
    LRESULT OnEraseBkgnd(WPARAM dc, LPARAM);
    LRESULT OnPaint(WPARAM, LPARAM);
    LRESULT OnLButtonDown(WPARAM flags, LPARAM point);

    DECLARE_MESSAGE_MAP()

    Gdiplus::Bitmap* m_pBackground = nullptr;  // owned; null after WM_DESTROY
    HRGN m_hRegion = nullptr;                  // the window's once SetWindowRgn took it
    UINT m_nBkWidth = 0;                       // 0 when the background did not decode
    UINT m_nBkHeight = 0;

private:
    BOOL InitShape(HRGN blurRegion);
    void LoadBackground(IStream* background);
    void ApplyRegion();
    bool IsVista() const;
};

#include "skin/CTPDialog.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Ownership.h"
#include "framework/Trace.h"
#include "skin/AlphaRegion.h"
#include "skin/AlphaRegionGdiplus.h"
#include "skin/CTPButton.h"
#include "skin/ScratchFile.h"
#include "skin/SkinList.h"
#include "skin/SkinListScan.h"
#include "skin/WindowsVersion.h"

IMPLEMENT_DYNAMIC(CTPDialog, CDialog)

BEGIN_MESSAGE_MAP(CTPDialog, CDialog)
    ON_MESSAGE(WM_DWMCOLORIZATIONCOLORCHANGED, OnDwmMessage)
    ON_MESSAGE(WM_DWMCOMPOSITIONCHANGED, OnDwmMessage)
    ON_MESSAGE(WM_DWMNCRENDERINGCHANGED, OnDwmMessage)
    ON_MESSAGE(WM_DWMWINDOWMAXIMIZEDCHANGE, OnDwmMessage)
    ON_MESSAGE(WM_DESTROY, OnDestroy)
    ON_MESSAGE(WM_ERASEBKGND, OnEraseBkgnd)
    ON_MESSAGE(WM_PAINT, OnPaint)
    ON_MESSAGE(WM_LBUTTONDOWN, OnLButtonDown)
END_MESSAGE_MAP()

namespace {

// SC_MOVE with HTCAPTION in its low bits: the system's move loop, as for a caption drag.
const WPARAM SC_DRAGMOVE = 0xF012;
const UINT DWM_ORDINAL_ENABLE_COMPOSITION = 102;
const UINT DWM_COMPOSITION_ON = 1;
const RECT BLUR_RECT = {100, 100, 200, 200};

// dwmapi.dll exists from Vista on; linking to it would keep the program from starting on
// anything older, so it is loaded by name the first time the Vista path needs it.
const CTPDialogSystem& RealSystem() {
    static const CTPDialogSystem s_system = [] {
        CTPDialogSystem system = {};
        system.pfnVersionCode = &::GetWindowsVersionCode;
        HMODULE hDwm = ::LoadLibraryA("dwmapi.dll");
        if (!hDwm) {
            TraceLastError("CTPDialog: cannot load dwmapi.dll");
            return system;
        }
        system.pfnEnableComposition = reinterpret_cast<decltype(system.pfnEnableComposition)>(
            ::GetProcAddress(hDwm, MAKEINTRESOURCEA(DWM_ORDINAL_ENABLE_COMPOSITION)));
        system.pfnSetWindowAttribute = reinterpret_cast<decltype(system.pfnSetWindowAttribute)>(
            ::GetProcAddress(hDwm, "DwmSetWindowAttribute"));
        system.pfnEnableBlurBehindWindow = reinterpret_cast<decltype(system.pfnEnableBlurBehindWindow)>(
            ::GetProcAddress(hDwm, "DwmEnableBlurBehindWindow"));
        return system;
    }();
    return s_system;
}

const CTPDialogSystem* s_pSystemForTesting = nullptr;

// The version probe alone must not load dwmapi.dll.
int VersionCode() {
    if (s_pSystemForTesting && s_pSystemForTesting->pfnVersionCode) return s_pSystemForTesting->pfnVersionCode();
    return ::GetWindowsVersionCode();
}

const CTPDialogSystem& Dwm() { return s_pSystemForTesting ? *s_pSystemForTesting : RealSystem(); }

void SetNcRenderingPolicy(HWND hWnd) {
    if (auto pfn = Dwm().pfnSetWindowAttribute) {
        const DWORD policy = DWMNCRP_ENABLED;
        pfn(hWnd, DWMWA_NCRENDERING_POLICY, &policy, sizeof policy);
    }
}

}  // namespace

CTPDialog::CTPDialog(UINT templateId, CWnd* parent, IStream* background)
    : CDialog(templateId, parent) {
    LoadBackground(background);
}

CTPDialog::~CTPDialog() {
    // Normally gone at WM_DESTROY; still here when the window never existed.
    DeleteAndClear(m_pBackground);
}

void CTPDialog::SetSystemForTesting(const CTPDialogSystem* system) { s_pSystemForTesting = system; }

int CTPDialog::GetWindowsVersionCode() const { return VersionCode(); }

bool CTPDialog::IsVista() const {
    const int code = GetWindowsVersionCode();
    return code == OSCODE_VISTA || code == OSCODE_VISTA_X64;
}

void CTPDialog::LoadBackground(IStream* background) {
    m_pBackground = DecodeSkinImage(background);
    m_nBkWidth = m_pBackground ? m_pBackground->GetWidth() : 0;
    m_nBkHeight = m_pBackground ? m_pBackground->GetHeight() : 0;
}

BOOL CTPDialog::OnInitDialog() {
    // The blur region is only lent to the window manager.
    const UniqueRegion blur(::CreateRectRgnIndirect(&BLUR_RECT));
    return InitShape(blur.get());
}

BOOL CTPDialog::InitShape(HRGN blurRegion) {
    if (m_nBkWidth == 0 || !CDialog::OnInitDialog()) {
        EndDialog(-1);
        return FALSE;
    }
    ApplyRegion();
    if (IsVista()) {
        const CTPDialogSystem& dwm = Dwm();
        if (dwm.pfnEnableComposition) dwm.pfnEnableComposition(DWM_COMPOSITION_ON);
        SetNcRenderingPolicy(m_hWnd);
        if (dwm.pfnEnableBlurBehindWindow) {
            DWM_BLURBEHIND bb = {};
            bb.dwFlags = DWM_BB_ENABLE | DWM_BB_BLURREGION;
            bb.fEnable = TRUE;
            bb.hRgnBlur = blurRegion;
            bb.fTransitionOnMaximized = FALSE;
            dwm.pfnEnableBlurBehindWindow(m_hWnd, &bb);
        }
    }
    // The derived dialog centres the window afterwards; the size is what matters here.
    SetWindowPos(HWND_TOP, 0, 0, static_cast<int>(m_nBkWidth), static_cast<int>(m_nBkHeight),
                 SWP_SHOWWINDOW);
    return TRUE;
}

bool CTPDialog::ReplaceBackground(IStream* background) {
    ShowWindow(SW_HIDE);
    DeleteAndClear(m_pBackground);
    LoadBackground(background);
    if (m_nBkWidth == 0 || !CDialog::OnInitDialog()) {
        EndDialog(-1);
        return false;
    }
    // The window deletes the region it held when it takes the new one.
    ApplyRegion();
    if (IsVista()) SetNcRenderingPolicy(m_hWnd);
    SetWindowPos(HWND_TOP, 0, 0, static_cast<int>(m_nBkWidth), static_cast<int>(m_nBkHeight),
                 SWP_HIDEWINDOW | SWP_NOMOVE);
    return true;
}

void CTPDialog::ApplyRegion() {
    UniqueRegion region(CreateRegionFromAlpha(m_pBackground, 0));
    if (region && !::SetWindowRgn(m_hWnd, region.get(), TRUE)) {
        // Not taken by the window, so still ours to delete.
        TraceLastError("CTPDialog: SetWindowRgn failed");
        region.reset();
    }
    m_hRegion = region.release();  // the window's now
}

HRGN CTPDialog::CreateRegionFromAlpha(Gdiplus::Bitmap* image, BYTE key) {
    // One LockBits instead of a GDI+ call per pixel (bench/region_build.sh). Locked bits have
    // no pixel that fails alone; a bitmap that cannot be locked is read pixel by pixel, so
    // a pixel that cannot be read still counts as the last one that could.
    const std::optional<AlphaRegion> locked = AlphaRegionFromLockedBits(image, key);
    return CreateRegionFromRuns(locked ? *locked : AlphaRegionByPixel(image, key));
}

LRESULT CTPDialog::OnDwmMessage(WPARAM, LPARAM) { return 1; }

LRESULT CTPDialog::OnDestroy(WPARAM, LPARAM) {
    const LRESULT result = Default();
    DeleteAndClear(m_pBackground);
    m_hRegion = nullptr;  // deleted by the window with itself
    return result;
}

LRESULT CTPDialog::OnEraseBkgnd(WPARAM dc, LPARAM) {
    RECT window;
    ::GetWindowRect(m_hWnd, &window);
    const RECT fill = {0, 0, window.right - window.left, window.bottom - window.top};
    ::FillRect(reinterpret_cast<HDC>(dc), &fill, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    return TRUE;
}

LRESULT CTPDialog::OnPaint(WPARAM, LPARAM) {
    PAINTSTRUCT ps;
    HDC hDC = ::BeginPaint(m_hWnd, &ps);
    if (hDC && m_pBackground) {
        Gdiplus::Graphics graphics(hDC);
        const INT w = static_cast<INT>(m_nBkWidth);
        const INT h = static_cast<INT>(m_nBkHeight);
        graphics.DrawImage(m_pBackground, Gdiplus::Rect(0, 0, w, h), 0, 0, w, h, Gdiplus::UnitPixel);
    }
    ::EndPaint(m_hWnd, &ps);
    return 0;
}

LRESULT CTPDialog::OnLButtonDown(WPARAM, LPARAM) {
    // Presses on a button go to the button; this one hit the background.
    ::SendMessageA(m_hWnd, WM_SYSCOMMAND, SC_DRAGMOVE, 0);
    return 0;
}

namespace {

// The lists are read with formatted file input, so each goes through a scratch file, which
// ScratchFile closes (and so deletes) on every way out. Where no scratch file can be made
// (a user's temporary folder that cannot be used, a program folder that cannot be written)
// the same bytes are read from memory by the same rules, so the buttons are still bound.
// The file made is left open in the caller's object, as the list is read, until it is done.
bool FindStrip(const SkinMember& list, int id, ScratchFile& file, std::string& strip) {
    if (file.Create(list.m_pData, list.GetSize())) return ScanImageList(file.GetFile(), id, strip);
    TraceLastError("CTPDialog: no scratch file for an image list: read from memory");
    return FindImageListEntry(list.m_pData, list.GetSize(), id, strip);
}

SkinPositionResult FindPosition(const SkinMember& list, int id, const std::function<bool(int)>& isControl,
                                ScratchFile& file, SkinPosition& position) {
    if (file.Create(list.m_pData, list.GetSize()))
        return ScanPositionList(file.GetFile(), id, isControl, position);
    TraceLastError("CTPDialog: no scratch file for a position list: read from memory");
    return FindPositionListEntry(list.m_pData, list.GetSize(), id, isControl, position);
}

}  // namespace

void CTPDialog::LoadControlSkin(CWnd* control, UINT id, const SkinArchive& archive,
                                const char* imageList, const char* positionList) {
    if (!control || !imageList || !positionList) return;

    const SkinMember* images = archive.FindMember(imageList);
    if (!images) return;
    {
        ScratchFile file;  // the list stays open while its button is bound
        std::string strip;
        if (FindStrip(*images, static_cast<int>(id), file, strip) && control->IsKindOf(RUNTIME_CLASS(CTPButton))) {
            auto* button = static_cast<CTPButton*>(control);
            if (!button->LoadSkin(id, this, archive.FindStream(strip), CTPButton::SKIN_STRIP_CELLS)) return;
        }
    }

    const SkinMember* positions = archive.FindMember(positionList);
    if (!positions) return;
    ScratchFile file;  // and this one while its control is placed
    SkinPosition pos;
    const HWND hDlg = m_hWnd;
    const auto isControl = [hDlg](int controlId) { return ::GetDlgItem(hDlg, controlId) != nullptr; };
    if (FindPosition(*positions, static_cast<int>(id), isControl, file, pos) != SKINPOS_FOUND) return;
    if (pos.right < 0) {
        control->SetWindowPos(HWND_TOP, pos.left, pos.top, 0, 0, SWP_NOSIZE);
    } else {
        control->SetWindowPos(HWND_TOP, pos.left, pos.top, pos.right - pos.left, pos.bottom - pos.top,
                              SWP_SHOWWINDOW);
    }
}

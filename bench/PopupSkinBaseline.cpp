// PopupSkinBaseline: the radio pop-up's picture shown the least costly way, the floor of
// PopupLatencyBench's second ratio. Everything is made at start from the skin archive the
// program carries, as Kado's: the 257 x 201 background "image/W3x_map.png" with the caption
// written on it and the three strips Kado shows with both radios on, decoded into GDI
// bitmaps, the window region cut from the background's alpha, and a dialog created hidden
// with that region, three owner-drawn buttons (ids 1001 to 1003, at the places of
// "image/kon_main.pos.txt") drawing the strips' cells as Kado's first look has them (the
// first highlighted), and a tooltip for them. While armed, a low-level keyboard hook posts every key
// to a hidden window; on E0 04 the dialog takes the foreground and shows, centred; the
// refresh key (scan 0x71), Esc or 4 s hide it again.
// Started without its hook: the benchmark arms and disarms it with BASELINE_ARM (wParam 1
// or 0) and ends it with WM_CLOSE.
#include <windows.h>
#include <commctrl.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstddef>

#include "bench/BaselineWindow.h"
#include "bench/Baselines.h"
#include "skin/AlphaRegionGdiplus.h"
#include "skin/CTPButton.h"
#include "skin/SkinArchive.h"
#include "ui/res/resource.h"

namespace {

const UINT WM_BASELINE_KEY = WM_APP + 10;
const UINT SCAN_HOTKEY = 0x04, SCAN_REFRESH = 0x71;
const UINT_PTR TIMER_AUTO_CLOSE = 1;
const UINT AUTO_CLOSE_MS = 4000;
const int SKIN_CELLS = 4;  // cells of every strip

struct SkinButton {
    int id;
    const char* strip;
    POINT place;
    const char* tip;
};
const SkinButton SKIN_BUTTONS[3] = {
    {IDC_BTN_BOTH_ON, "image/4wifiandbt.bmp", {14, 87}, "Wireless LAN and Bluetooth on"},
    {IDC_BTN_WLAN_ON, "image/4wifi_off.bmp", {91, 87}, "Wireless LAN on"},
    {IDC_BTN_BT_ON, "image/4bluetooth_off.bmp", {168, 87}, "Bluetooth on"},
};
// The caption's box on the background: white bold serif, centred under the buttons.
const RECT CAPTION_BOX = {0, 169, POPUP_WIDTH, POPUP_HEIGHT};

// The record up to lParam, which every version of the common controls accepts.
const UINT TOOLINFO_CLASSIC_SIZE = offsetof(TOOLINFOA, lParam) + sizeof(LPARAM);

HWND s_hwndMain = nullptr;
HWND s_hwndPopup = nullptr;
HHOOK s_hHook = nullptr;
// Memory DCs holding the decoded pictures, selected once: a paint is one BitBlt.
HDC s_hdcBackground = nullptr;
HDC s_hdcStrips[3] = {};
SIZE s_cell = {};

// Writes the first look's caption on the background, once.
void WriteCaption(HINSTANCE instance, HDC background) {
    char text[128] = {};
    ::LoadStringA(instance, IDS_CURRENT_BOTH_ON, text, sizeof text);
    HFONT font = ::CreateFontA(-13, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, VARIABLE_PITCH | FF_ROMAN, "Times New Roman");
    HGDIOBJ before = ::SelectObject(background, font);
    ::SetBkMode(background, TRANSPARENT);
    ::SetTextColor(background, RGB(255, 255, 255));
    RECT box = CAPTION_BOX;
    ::DrawTextA(background, text, -1, &box, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(background, before);
    ::DeleteObject(font);
}

LRESULT CALLBACK HookProc(int code, WPARAM wParam, LPARAM lParam) noexcept {
    const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    ::PostMessageA(s_hwndMain, WM_BASELINE_KEY, key->flags, MAKELPARAM(key->scanCode, key->vkCode));
    return ::CallNextHookEx(s_hHook, code, wParam, lParam);
}

// A memory DC with the picture of the archive member selected into it, and its size.
HDC DecodeToDC(const SkinArchive& archive, const char* name, SIZE* size) {
    Gdiplus::Bitmap* picture = DecodeSkinImage(archive.FindStream(name));
    HBITMAP hbm = nullptr;
    if (picture && picture->GetWidth() != 0) picture->GetHBITMAP(Gdiplus::Color(0, 0, 0), &hbm);
    if (picture) {
        size->cx = static_cast<LONG>(picture->GetWidth());
        size->cy = static_cast<LONG>(picture->GetHeight());
    }
    delete picture;
    if (!hbm) return nullptr;
    HDC dc = ::CreateCompatibleDC(nullptr);
    ::SelectObject(dc, hbm);
    return dc;
}

// The background's region, cut from its alpha as Kado cuts it; null when it cannot be.
HRGN RegionOf(const SkinArchive& archive, const char* name) {
    Gdiplus::Bitmap* picture = DecodeSkinImage(archive.FindStream(name));
    const auto runs = AlphaRegionFromLockedBits(picture, 0);
    delete picture;
    return runs ? CreateRegionFromRuns(*runs) : nullptr;
}

void HidePopup() {
    ::KillTimer(s_hwndPopup, TIMER_AUTO_CLOSE);
    ::ShowWindow(s_hwndPopup, SW_HIDE);
}

INT_PTR CALLBACK PopupProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITDIALOG:
            return FALSE;
        case WM_ERASEBKGND:
            ::BitBlt(reinterpret_cast<HDC>(wParam), 0, 0, POPUP_WIDTH, POPUP_HEIGHT, s_hdcBackground, 0, 0, SRCCOPY);
            ::SetWindowLongPtrA(hDlg, DWLP_MSGRESULT, TRUE);
            return TRUE;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            const int slot = static_cast<int>(item->CtlID) - IDC_BTN_BOTH_ON;
            if (slot < 0 || slot > 2) return FALSE;
            const int cell = (item->itemState & ODS_SELECTED) ? 2 : slot == 0 ? 1 : 0;
            ::BitBlt(item->hDC, 0, 0, s_cell.cx, s_cell.cy, s_hdcStrips[slot], cell * s_cell.cx, 0, SRCCOPY);
            return TRUE;
        }
        case WM_TIMER:
            if (wParam == TIMER_AUTO_CLOSE) HidePopup();
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDCANCEL) HidePopup();
            return TRUE;
        default:
            return FALSE;
    }
}

// The hidden pop-up, complete: background, region, buttons and tooltip. False when any
// part cannot be had.
bool PreparePopup(HINSTANCE instance) {
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return false;
    HRSRC hRes = ::FindResourceA(instance, MAKEINTRESOURCEA(IDR_SKIN_TAR), "TAR");
    HGLOBAL hData = hRes ? ::LoadResource(instance, hRes) : nullptr;
    SkinArchive archive;
    bool ok = hData && archive.Load(::LockResource(hData), ::SizeofResource(instance, hRes)) != 0;
    SIZE size = {}, strip = {};
    s_hdcBackground = ok ? DecodeToDC(archive, "image/W3x_map.png", &size) : nullptr;
    HRGN region = s_hdcBackground ? RegionOf(archive, "image/W3x_map.png") : nullptr;
    ok = region && size.cx == POPUP_WIDTH && size.cy == POPUP_HEIGHT;
    if (ok) WriteCaption(instance, s_hdcBackground);
    for (int i = 0; ok && i < 3; ++i) {
        s_hdcStrips[i] = DecodeToDC(archive, SKIN_BUTTONS[i].strip, &strip);
        ok = s_hdcStrips[i] != nullptr;
    }
    s_cell = {strip.cx / SKIN_CELLS, strip.cy};
    archive.ReleaseAll();
    Gdiplus::GdiplusShutdown(token);  // the pictures are GDI bitmaps now
    if (!ok) return false;

    // A caption-less popup without controls in its template; sized in pixels below.
    struct {
        DLGTEMPLATE dlg;
        WORD menu, windowClass, title;
    } tmpl = {};
    tmpl.dlg.style = WS_POPUP;
    s_hwndPopup = ::CreateDialogIndirectParamA(instance, &tmpl.dlg, nullptr, PopupProc, 0);
    if (!s_hwndPopup) return false;
    const int x = (::GetSystemMetrics(SM_CXSCREEN) - POPUP_WIDTH) / 2;
    const int y = (::GetSystemMetrics(SM_CYSCREEN) - POPUP_HEIGHT) / 2;
    ::SetWindowPos(s_hwndPopup, HWND_TOP, x, y, POPUP_WIDTH, POPUP_HEIGHT, SWP_NOACTIVATE);
    if (!::SetWindowRgn(s_hwndPopup, region, FALSE)) {
        ::DeleteObject(region);
        return false;
    }

    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);
    HWND tooltip = ::CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT,
                                     CW_USEDEFAULT, CW_USEDEFAULT, s_hwndPopup, nullptr, instance, nullptr);
    if (!tooltip) return false;
    for (const SkinButton& b : SKIN_BUTTONS) {
        HWND button = ::CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, b.place.x,
                                        b.place.y, s_cell.cx, s_cell.cy, s_hwndPopup,
                                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(b.id)), instance, nullptr);
        TOOLINFOA info = {};
        info.cbSize = TOOLINFO_CLASSIC_SIZE;
        info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        info.hwnd = s_hwndPopup;
        info.uId = reinterpret_cast<UINT_PTR>(button);
        info.lpszText = const_cast<char*>(b.tip);
        if (!button || !::SendMessageA(tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info))) return false;
    }
    return true;
}

void ShowPopup() {
    ::SetForegroundWindow(s_hwndPopup);
    ::SetWindowPos(s_hwndPopup, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    ::SetTimer(s_hwndPopup, TIMER_AUTO_CLOSE, AUTO_CLOSE_MS, nullptr);
}

LRESULT CALLBACK MainProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result;
    if (HandleHookMessage(msg, wParam, &s_hHook, HookProc, &result)) return result;
    switch (msg) {
        case WM_CREATE:
            s_hwndMain = hWnd;
            return PreparePopup(reinterpret_cast<const CREATESTRUCTA*>(lParam)->hInstance) ? 0 : -1;
        case WM_BASELINE_KEY: {
            if (wParam & LLKHF_UP) return 0;
            const bool shown = ::IsWindowVisible(s_hwndPopup) != FALSE;
            if (LOWORD(lParam) == SCAN_HOTKEY && (wParam & LLKHF_EXTENDED) && !shown) {
                ShowPopup();
            } else if ((LOWORD(lParam) == SCAN_REFRESH || HIWORD(lParam) == VK_ESCAPE) && shown) {
                HidePopup();
            }
            return 0;
        }
        default:
            return ::DefWindowProcA(hWnd, msg, wParam, lParam);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    return RunBaselineWindow(instance, POPUP_SKIN_BASELINE_CLASS, MainProc);
}

// PopupBaseline: the plain counterpart of Kado's radio pop-up for PopupLatencyBench. A hidden
// window and, while armed, a low-level keyboard hook that posts every key to it; on E0 04
// it shows a plain modal dialog of the pop-up's size (257 x 201, centred), which closes as
// the pop-up does: on the refresh key (scan 0x71), on Esc, or after 4 s by itself.
// It starts without its hook: the benchmark arms and disarms it with BASELINE_ARM (wParam 1
// or 0) and ends it with WM_CLOSE.
#include <windows.h>

#include "bench/BaselineWindow.h"
#include "bench/Baselines.h"

namespace {

const UINT WM_BASELINE_KEY = WM_APP + 10;
const UINT SCAN_HOTKEY = 0x04, SCAN_REFRESH = 0x71;
const UINT_PTR TIMER_AUTO_CLOSE = 1;
const UINT AUTO_CLOSE_MS = 4000;

HWND s_hwndMain = nullptr;
HWND s_hwndDialog = nullptr;
HHOOK s_hHook = nullptr;

LRESULT CALLBACK HookProc(int code, WPARAM wParam, LPARAM lParam) noexcept {
    const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    ::PostMessageA(s_hwndMain, WM_BASELINE_KEY, key->flags, key->scanCode);
    return ::CallNextHookEx(s_hHook, code, wParam, lParam);
}

INT_PTR CALLBACK DialogProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
        case WM_INITDIALOG: {
            s_hwndDialog = hDlg;
            const int x = (::GetSystemMetrics(SM_CXSCREEN) - POPUP_WIDTH) / 2;
            const int y = (::GetSystemMetrics(SM_CYSCREEN) - POPUP_HEIGHT) / 2;
            ::SetWindowPos(hDlg, HWND_TOP, x, y, POPUP_WIDTH, POPUP_HEIGHT, 0);
            ::SetForegroundWindow(hDlg);
            ::SetTimer(hDlg, TIMER_AUTO_CLOSE, AUTO_CLOSE_MS, nullptr);
            return TRUE;
        }
        case WM_TIMER:
            if (wParam == TIMER_AUTO_CLOSE) ::EndDialog(hDlg, IDCANCEL);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDOK) ::EndDialog(hDlg, LOWORD(wParam));
            return TRUE;
        default:
            return FALSE;
    }
}

void ShowPopup() {
    // A caption-less popup with no controls; its size is set at WM_INITDIALOG in pixels.
    struct {
        DLGTEMPLATE dlg;
        WORD menu, windowClass, title;
    } tmpl = {};
    tmpl.dlg.style = WS_POPUP | WS_BORDER | DS_SETFOREGROUND;
    ::DialogBoxIndirectParamA(::GetModuleHandleA(nullptr), &tmpl.dlg, nullptr, DialogProc, 0);
    s_hwndDialog = nullptr;
}

LRESULT CALLBACK MainProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result;
    if (HandleHookMessage(msg, wParam, &s_hHook, HookProc, &result)) return result;
    switch (msg) {
        case WM_CREATE:
            s_hwndMain = hWnd;
            return 0;
        case WM_BASELINE_KEY:
            if (wParam & LLKHF_UP) return 0;
            if (lParam == SCAN_HOTKEY && (wParam & LLKHF_EXTENDED) && !s_hwndDialog) {
                ShowPopup();  // modal: the keys that follow come through its loop
            } else if (lParam == SCAN_REFRESH && s_hwndDialog) {
                ::EndDialog(s_hwndDialog, IDCANCEL);
            }
            return 0;
        default:
            return ::DefWindowProcA(hWnd, msg, wParam, lParam);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    return RunBaselineWindow(instance, POPUP_BASELINE_CLASS, MainProc);
}

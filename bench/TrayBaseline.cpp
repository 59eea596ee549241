// TrayBaseline: the smallest tray program, the floor of Kado's start-up and idle figures. It
// registers a window class, creates a hidden window and adds one icon with a tip to the
// notification area, then waits for messages; WM_CLOSE removes the icon and ends it.
// "TrayBaseline Close" closes the running one, as "Kado Close" does for Kado.
#include <windows.h>
#include <shellapi.h>

#include <cstring>

#include "bench/BaselineWindow.h"
#include "bench/Baselines.h"

namespace {

const UINT WM_BASELINE_TRAY = WM_APP + 20;

NOTIFYICONDATAA s_icon = {};

LRESULT CALLBACK MainProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE:
            s_icon.cbSize = sizeof s_icon;
            s_icon.hWnd = hWnd;
            s_icon.uID = 1;
            s_icon.uFlags = NIF_ICON | NIF_TIP | NIF_MESSAGE;
            s_icon.uCallbackMessage = WM_BASELINE_TRAY;
            s_icon.hIcon = ::LoadIconA(nullptr, IDI_APPLICATION);
            strcpy(s_icon.szTip, "Tray baseline");
            return ::Shell_NotifyIconA(NIM_ADD, &s_icon) ? 0 : -1;
        case WM_CLOSE:
            ::Shell_NotifyIconA(NIM_DELETE, &s_icon);
            ::DestroyWindow(hWnd);
            return 0;
        case WM_DESTROY:
            ::PostQuitMessage(0);
            return 0;
        default:
            return ::DefWindowProcA(hWnd, msg, wParam, lParam);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    if (strcmp(commandLine, "Close") == 0) {
        if (HWND running = ::FindWindowA(TRAY_BASELINE_CLASS, nullptr)) ::PostMessageA(running, WM_CLOSE, 0, 0);
        return 0;
    }
    return RunBaselineWindow(instance, TRAY_BASELINE_CLASS, MainProc);
}

#pragma once
// The baseline programs' common frame: one hidden window of their own class, handled by
// their window procedure until it is destroyed.
#include <windows.h>

#include "bench/Baselines.h"

// Registers cls with proc, creates the hidden window and runs the message loop; the exit
// code for WinMain.
inline int RunBaselineWindow(HINSTANCE instance, const char* cls, WNDPROC proc) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.lpszClassName = cls;
    if (!::RegisterClassA(&wc)) return 1;
    if (!::CreateWindowA(cls, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr)) return 1;
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return 0;
}

// The hook baselines' messages: BASELINE_ARM installs proc as the low-level keyboard hook
// (replacing *hook) or removes it; WM_DESTROY removes it and ends the loop. True when msg
// was one of them, with the answer in *result.
inline bool HandleHookMessage(UINT msg, WPARAM wParam, HHOOK* hook, HOOKPROC proc, LRESULT* result) {
    if (msg != BASELINE_ARM && msg != WM_DESTROY) return false;
    const bool on = msg == BASELINE_ARM && wParam != 0;
    if (*hook) ::UnhookWindowsHookEx(*hook);
    *hook = on ? ::SetWindowsHookExA(WH_KEYBOARD_LL, proc, ::GetModuleHandleA(nullptr), 0) : nullptr;
    *result = on ? *hook != nullptr : TRUE;
    if (msg == WM_DESTROY) {
        ::PostQuitMessage(0);
        *result = 0;
    }
    return true;
}

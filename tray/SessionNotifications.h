#pragma once
// The frame's registration for its logon session's notifications (lock, unlock, console
// connect and disconnect). At logon the registration can fail because Remote Desktop
// Services is not ready yet; it is then tried again on a backing-off timer of the window
// until it succeeds, after which nothing wakes the program for it.
#include <windows.h>

#include "tray/BackoffTimer.h"

// The retry timer on the registered window.
enum : UINT_PTR { TIMER_SESSION_RETRY = 0x7102 };

class SessionNotifications {
public:
    // Registers window, or arms the retry; true when registered now.
    bool Register(HWND window);
    // The window's WM_TIMER: true when it was the retry timer, and the registration has
    // been tried again.
    bool HandleTimer(UINT_PTR id);
    // Stops the retries and unregisters, if registered.
    void Unregister();
    bool Registered() const { return m_bRegistered; }

    // The system's calls; tests put stand-ins here.
    static BOOL(WINAPI* s_pfnRegister)(HWND, DWORD);
    static BOOL(WINAPI* s_pfnUnregister)(HWND);

private:
    HWND m_hWnd = nullptr;
    bool m_bRegistered = false;
    BackoffTimer m_retry{TIMER_SESSION_RETRY, 1000, 30000};
};

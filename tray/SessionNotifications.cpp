#include "tray/SessionNotifications.h"

#include <wtsapi32.h>

#include "framework/Trace.h"

BOOL(WINAPI* SessionNotifications::s_pfnRegister)(HWND, DWORD) = ::WTSRegisterSessionNotification;
BOOL(WINAPI* SessionNotifications::s_pfnUnregister)(HWND) = ::WTSUnRegisterSessionNotification;

bool SessionNotifications::Register(HWND window) {
    m_hWnd = window;
    m_bRegistered = s_pfnRegister(window, NOTIFY_FOR_THIS_SESSION) != FALSE;
    if (m_bRegistered) {
        m_retry.Stop();
        return true;
    }
    TraceLastError("SessionNotifications: not registered yet, next try in %u ms: lock, unlock and "
                   "console changes go unseen meanwhile",
                   m_retry.NextWaitMs());
    m_retry.Schedule(window);
    return false;
}

bool SessionNotifications::HandleTimer(UINT_PTR id) {
    if (!m_retry.Take(id)) return false;
    if (Register(m_hWnd)) ::OutputDebugStringA("SessionNotifications: registered");
    return true;
}

void SessionNotifications::Unregister() {
    m_retry.Stop();
    if (m_bRegistered) s_pfnUnregister(m_hWnd);
    m_bRegistered = false;
}

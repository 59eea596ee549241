#include "tray/BackoffTimer.h"

#include <algorithm>

#include "framework/Trace.h"

UINT_PTR(WINAPI* BackoffTimer::s_pfnSetTimer)(HWND, UINT_PTR, UINT, TIMERPROC) = ::SetTimer;

void BackoffTimer::Schedule(HWND window) {
    const UINT wait = NextWaitMs();
    if (!s_pfnSetTimer(window, m_id, wait, nullptr)) {
        TraceLastError("BackoffTimer: timer %u cannot be set: no further try", static_cast<unsigned>(m_id));
        return;
    }
    m_hWnd = window;
    m_nextMs = std::min(wait * 2, m_ceilingMs);
}

void BackoffTimer::Stop() {
    if (m_hWnd) ::KillTimer(m_hWnd, m_id);
    m_hWnd = nullptr;
    m_nextMs = 0;
}

bool BackoffTimer::Take(UINT_PTR id) {
    if (id != m_id || !m_hWnd) return false;
    ::KillTimer(m_hWnd, m_id);
    m_hWnd = nullptr;
    return true;
}

#pragma once
// A window timer for trying something again until it succeeds: each try waits twice as
// long as the one before, up to a ceiling, and once stopped the timer is gone, so a
// program at rest is never woken by it.
#include <windows.h>

class BackoffTimer {
public:
    // Retries start after firstMs and wait at most ceilingMs.
    BackoffTimer(UINT_PTR id, UINT firstMs, UINT ceilingMs)
        : m_id(id), m_firstMs(firstMs), m_ceilingMs(ceilingMs) {}

    // Arms the timer on window for the next try; each call doubles the wait.
    void Schedule(HWND window);
    // Kills the timer, if armed, and starts the next series from the first wait.
    void Stop();
    // A WM_TIMER of this timer: the timer is killed (the try it calls for schedules the
    // next one if it fails); false for any other timer.
    bool Take(UINT_PTR id);
    // The wait of the next Schedule.
    UINT NextWaitMs() const { return m_nextMs ? m_nextMs : m_firstMs; }

    // The system's call that arms the timer; tests put a recording stand-in here.
    static UINT_PTR(WINAPI* s_pfnSetTimer)(HWND, UINT_PTR, UINT, TIMERPROC);

private:
    const UINT_PTR m_id;
    const UINT m_firstMs, m_ceilingMs;
    UINT m_nextMs = 0;
    HWND m_hWnd = nullptr;
};

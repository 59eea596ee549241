#pragma once
// The waits the retry timers are armed with, recorded while an instance lives. The timers
// are still set for real, so a test can also ask the window which of them are left.
#include <windows.h>

#include <vector>

#include "tray/BackoffTimer.h"

class TimerWaits {
public:
    TimerWaits() {
        s_waits.clear();
        BackoffTimer::s_pfnSetTimer = Record;
    }
    ~TimerWaits() { BackoffTimer::s_pfnSetTimer = ::SetTimer; }
    TimerWaits(const TimerWaits&) = delete;
    TimerWaits& operator=(const TimerWaits&) = delete;

    const std::vector<UINT>& Waits() const { return s_waits; }
    void Clear() { s_waits.clear(); }

private:
    static UINT_PTR WINAPI Record(HWND window, UINT_PTR id, UINT ms, TIMERPROC proc) {
        s_waits.push_back(ms);
        return ::SetTimer(window, id, ms, proc);
    }
    static inline std::vector<UINT> s_waits;
};

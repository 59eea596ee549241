#pragma once
// Waiting for a condition instead of sleeping for a guessed time.
#include <windows.h>

#include <functional>

#include "tests/support/Input.h"

// Checks done every stepMs, handling this thread's messages meanwhile, until it holds or
// timeoutMs has passed; true when it held.
inline bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000, DWORD stepMs = 20) {
    const DWORD end = ::GetTickCount() + timeoutMs;
    for (;;) {
        if (done()) return true;
        if (static_cast<LONG>(::GetTickCount() - end) > 0) return false;
        PumpFor(stepMs);
    }
}

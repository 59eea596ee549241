#pragma once
// Waiting for what the screen shows. A window's text, size and state are set before it
// paints, and under Wine its painting reaches the screen later still: a window that
// exists, or says the right text, is no sign that its pixels are there.
#include <windows.h>

#include <functional>
#include <utility>

#include "tests/support/Screenshot.h"
#include "tests/support/WaitUntil.h"

// Pictures of the screen where window is (its rectangle at each picture), taken every
// stepMs until seen accepts one, the window hides, or timeoutMs has passed; the last one
// taken while it was shown, for the caller to judge and save.
inline Pixels WaitForPicture(HWND window, const std::function<bool(const Pixels&)>& seen,
                             DWORD timeoutMs = 5000, DWORD stepMs = 50) {
    Pixels shown;
    WaitUntil([&] {
        RECT r = {};
        ::GetWindowRect(window, &r);
        Pixels now = CaptureScreen(&r);
        // Checked after the picture: one of a window hidden meanwhile shows what lay beneath.
        if (!::IsWindowVisible(window)) return true;
        shown = std::move(now);
        return seen(shown);
    }, timeoutMs, stepMs);
    return shown;
}

#pragma once
// The process's one low-level keyboard hook. It forwards every key event, as hook flags
// and scan code, to one target window as WM_SCANHOOK_KEY and passes the event on; every
// decision is the target's. All state is class-wide, so every ScanHook object addresses
// the same hook. Used on the user-interface thread only, which also runs the hook
// procedure while it pumps messages.
#include <windows.h>

class ScanHook {
public:
    virtual ~ScanHook() = default;  // leaves the hook installed

    // Aims the hook at target (first of all), replacing any installed hook with a new one.
    BOOL Install(HWND target, HINSTANCE module);
    // Removes the hook; harmless, and FALSE, when none is installed.
    BOOL Remove();

    static LRESULT CALLBACK HookProc(int code, WPARAM wParam, LPARAM lParam) noexcept;

private:
    static HHOOK s_hHook;
    static HWND s_hwndTarget;
};

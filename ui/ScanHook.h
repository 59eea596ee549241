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
    // Installs the hook afresh for the window it is aimed at, if one is installed (none is
    // while the session is locked). Windows removes a low-level hook, without a word, when
    // its thread keeps a key waiting longer than LowLevelHooksTimeout (300 ms by default on
    // some systems, 1 s at most); the only mend is a new hook.
    BOOL Renew(HINSTANCE module);

    static LRESULT CALLBACK HookProc(int code, WPARAM wParam, LPARAM lParam) noexcept;

private:
    // Install, and once the new hook is in place, traces installedTrace (when given).
    BOOL Hook(HWND target, HINSTANCE module, const char* installedTrace);

    static HHOOK s_hHook;
    static HWND s_hwndTarget;
};

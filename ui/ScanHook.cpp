#include "ui/ScanHook.h"

#include "core/KadoContract.h"
#include "framework/Trace.h"

HHOOK ScanHook::s_hHook = nullptr;
HWND ScanHook::s_hwndTarget = nullptr;

BOOL ScanHook::Install(HWND target, HINSTANCE module) { return Hook(target, module, nullptr); }

BOOL ScanHook::Remove() {
    BOOL removed = ::UnhookWindowsHookEx(s_hHook);
    s_hHook = nullptr;
    return removed;
}

// The renewal is traced only by the install that succeeded: the trace is the evidence
// that a new hook is in place.
BOOL ScanHook::Renew(HINSTANCE module) {
    return s_hHook && Hook(s_hwndTarget, module, "ScanHook: the keyboard hook is installed afresh");
}

BOOL ScanHook::Hook(HWND target, HINSTANCE module, const char* installedTrace) {
    s_hwndTarget = target;
    if (s_hHook) Remove();
    s_hHook = ::SetWindowsHookExA(WH_KEYBOARD_LL, HookProc, module, 0);
    if (!s_hHook) TraceLastError("ScanHook: the keyboard hook could not be installed");
    else if (installedTrace) ::OutputDebugStringA(installedTrace);
    return s_hHook != nullptr;
}

// Every key passes through here: post and pass on, nothing else. Keys are never
// swallowed, whatever the code says.
LRESULT CALLBACK ScanHook::HookProc(int code, WPARAM wParam, LPARAM lParam) noexcept {
    const KBDLLHOOKSTRUCT* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    ::PostMessageA(s_hwndTarget, WM_SCANHOOK_KEY, key->flags, key->scanCode);
    return ::CallNextHookEx(s_hHook, code, wParam, lParam);
}

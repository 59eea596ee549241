#include "ui/ScanHook.h"

#include "core/KadoContract.h"
#include "framework/Trace.h"

HHOOK ScanHook::s_hHook = nullptr;
HWND ScanHook::s_hwndTarget = nullptr;

BOOL ScanHook::Install(HWND target, HINSTANCE module) {
    s_hwndTarget = target;
    if (s_hHook) Remove();
    s_hHook = ::SetWindowsHookExA(WH_KEYBOARD_LL, HookProc, module, 0);
    if (!s_hHook) TraceLastError("ScanHook: the keyboard hook could not be installed");
    return s_hHook != nullptr;
}

BOOL ScanHook::Remove() {
    BOOL removed = ::UnhookWindowsHookEx(s_hHook);
    s_hHook = nullptr;
    return removed;
}

BOOL ScanHook::Renew(HINSTANCE module) {
    if (!s_hHook) return FALSE;
    ::OutputDebugStringA("ScanHook: the keyboard hook is installed afresh");
    return Install(s_hwndTarget, module);
}

// Every key passes through here: post and pass on, nothing else. Keys are never
// swallowed, whatever the code says.
LRESULT CALLBACK ScanHook::HookProc(int code, WPARAM wParam, LPARAM lParam) noexcept {
    const KBDLLHOOKSTRUCT* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    ::PostMessageA(s_hwndTarget, WM_SCANHOOK_KEY, key->flags, key->scanCode);
    return ::CallNextHookEx(s_hHook, code, wParam, lParam);
}

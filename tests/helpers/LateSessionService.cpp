// WTSAPI32.dll as Windows answers right after logon, before Remote Desktop Services is up:
// the first registration for session notifications is refused with RPC_S_INVALID_BINDING,
// the ones after it are made. Each answer is traced with the window it was asked for.
#include <windows.h>

#include <cstdio>

namespace {

LONG g_calls = 0;

void Trace(const char* what, HWND window) {
    char text[96];
    std::snprintf(text, sizeof text, "LateSessionService: window %p %s", static_cast<void*>(window), what);
    ::OutputDebugStringA(text);
}

}  // namespace

extern "C" __declspec(dllexport) BOOL WINAPI WTSRegisterSessionNotification(HWND window, DWORD) {
    if (::InterlockedIncrement(&g_calls) == 1) {
        Trace("refused", window);
        ::SetLastError(RPC_S_INVALID_BINDING);
        return FALSE;
    }
    Trace("registered", window);
    return TRUE;
}

extern "C" __declspec(dllexport) BOOL WINAPI WTSUnRegisterSessionNotification(HWND window) {
    Trace("unregistered", window);
    return TRUE;
}

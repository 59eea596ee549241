// KeyWitness: a second program that watches the keyboard the way any application does.
// It records every key its own low-level hook sees and every key message its focused
// window receives, and prints both lists when it ends: on the release of F12 (scan code
// 0x58), or after 60 s. Lines: "hook SS FF" (scan code, hook flags) and "msg SS E U"
// (scan code, extended, released). Sets the event "KeyWitnessReady", if someone made it,
// once it watches.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

static std::vector<std::string> s_hook, s_messages;
static HHOOK s_hHook;

static LRESULT CALLBACK HookProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        char line[32];
        // Only the bits that say which key and how; others (time, injected) vary.
        snprintf(line, sizeof line, "hook %02lX %02lX", key->scanCode & 0xFF,
                 key->flags & (LLKHF_EXTENDED | LLKHF_UP));
        s_hook.push_back(line);
    }
    return ::CallNextHookEx(s_hHook, code, wParam, lParam);
}

static LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP: {
            unsigned scan = (lParam >> 16) & 0xFF;
            unsigned extended = (lParam >> 24) & 1, up = (lParam >> 31) & 1;
            char line[32];
            snprintf(line, sizeof line, "msg %02X %u %u", scan, extended, up);
            s_messages.push_back(line);
            if (scan == 0x58 && up) ::DestroyWindow(hWnd);
            return 0;
        }
        case WM_TIMER:
            ::DestroyWindow(hWnd);
            return 0;
        case WM_DESTROY:
            ::PostQuitMessage(0);
            return 0;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

int main() {
    HINSTANCE instance = ::GetModuleHandleA(nullptr);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "KeyWitness";
    ::RegisterClassA(&wc);
    HWND hWnd = ::CreateWindowA("KeyWitness", "Key witness", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                100, 100, 300, 150, nullptr, nullptr, instance, nullptr);
    ::SetForegroundWindow(hWnd);
    ::SetFocus(hWnd);
    s_hHook = ::SetWindowsHookExA(WH_KEYBOARD_LL, HookProc, instance, 0);
    ::SetTimer(hWnd, 1, 60000, nullptr);  // only if F12 never comes
    if (HANDLE ready = ::OpenEventA(EVENT_MODIFY_STATE, FALSE, "KeyWitnessReady")) {
        ::SetEvent(ready);
        ::CloseHandle(ready);
    }
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    ::UnhookWindowsHookEx(s_hHook);
    for (const std::string& line : s_hook) printf("%s\n", line.c_str());
    for (const std::string& line : s_messages) printf("%s\n", line.c_str());
    return 0;
}

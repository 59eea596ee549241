#pragma once
// A low-level hook of the benchmark's own on a thread of its own, installed before the
// tray program starts, so that Kado's hook comes ahead of it in the chain: the time from
// SendInput until this hook sees a key is what the key waited for every hook ahead of it.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "bench/BenchKado.h"

class KeyWatch {
public:
    // Installs the hook; the key watched is F13 (scan code 0x64), which nothing acts on.
    KeyWatch() {
        s_seen = ::CreateEventA(nullptr, FALSE, FALSE, nullptr);
        HANDLE ready = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
        m_hThread = ::CreateThread(nullptr, 0, HookThread, ready, 0, &m_dwThread);
        ::WaitForSingleObject(ready, INFINITE);
        ::CloseHandle(ready);
    }
    ~KeyWatch() {
        ::PostThreadMessageA(m_dwThread, WM_QUIT, 0, 0);
        ::WaitForSingleObject(m_hThread, 5000);
        ::CloseHandle(m_hThread);
        ::CloseHandle(s_seen);
    }
    // Sends F13 by scan code, pressed or released; ms until the hook saw it. Ends the
    // program when the key never arrives.
    double Send(bool release) {
        INPUT in = {};
        in.type = INPUT_KEYBOARD;
        in.ki.wScan = 0x64;
        in.ki.dwFlags = KEYEVENTF_SCANCODE | (release ? KEYEVENTF_KEYUP : 0);
        ::ResetEvent(s_seen);
        const double t0 = NowMs();
        ::SendInput(1, &in, sizeof in);
        if (::WaitForSingleObject(s_seen, 15000) != WAIT_OBJECT_0) {
            fprintf(stderr, "a key never reached the hook\n");
            exit(1);
        }
        return s_seenAt - t0;
    }

private:
    static LRESULT CALLBACK WatchKeys(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HC_ACTION && reinterpret_cast<KBDLLHOOKSTRUCT*>(lParam)->scanCode == 0x64) {
            s_seenAt = NowMs();
            ::SetEvent(s_seen);
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    // The hook runs on the thread that installed it, while that thread waits for messages.
    static DWORD WINAPI HookThread(LPVOID ready) {
        HHOOK hook = ::SetWindowsHookExA(WH_KEYBOARD_LL, WatchKeys, ::GetModuleHandleA(nullptr), 0);
        ::SetEvent(ready);
        MSG msg;
        while (::GetMessageA(&msg, nullptr, 0, 0) > 0) ::DispatchMessageA(&msg);
        ::UnhookWindowsHookEx(hook);
        return 0;
    }

    static inline HANDLE s_seen = nullptr;
    static inline volatile double s_seenAt = 0;
    HANDLE m_hThread = nullptr;
    DWORD m_dwThread = 0;
};

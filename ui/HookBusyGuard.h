#pragma once
// Marks work on the keyboard hook's thread (an EC call that may be slow, a pop-up's set-up):
// when the scope took longer than a key may safely wait for the hook, Windows may have
// removed the hook meanwhile, so it is installed afresh at the end of the scope. Nothing
// tells a program that its hook was removed; a fresh one costs microseconds.
#include <windows.h>

// Below the shortest LowLevelHooksTimeout in use (300 ms by default on some systems).
enum : DWORD { HOOK_SAFE_BUSY_MS = 200 };

class HookBusyGuard {
public:
    HookBusyGuard() : m_start(::GetTickCount64()) {}
    ~HookBusyGuard();
    HookBusyGuard(const HookBusyGuard&) = delete;
    HookBusyGuard& operator=(const HookBusyGuard&) = delete;

private:
    const ULONGLONG m_start;
};

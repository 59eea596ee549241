#pragma once
// Finds the radio pop-up the tray program shows, for the benchmarks that drive it.
#include <windows.h>

#include <cstring>
#include <utility>

// A window procedure's calling convention: a lambda does not convert to it on i686.
inline BOOL CALLBACK MatchKadoPopupWindow(HWND hWnd, LPARAM param) {
    auto* found = reinterpret_cast<std::pair<DWORD, HWND>*>(param);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(hWnd, &owner);
    char cls[16] = {};
    ::GetClassNameA(hWnd, cls, sizeof cls);
    if (owner != found->first || strcmp(cls, "#32770") != 0 || !::IsWindowVisible(hWnd)) return TRUE;
    found->second = hWnd;
    return FALSE;
}

// The visible dialog window of process pid, or null.
inline HWND KadoPopupWindow(DWORD pid) {
    std::pair<DWORD, HWND> s{pid, nullptr};
    ::EnumWindows(MatchKadoPopupWindow, reinterpret_cast<LPARAM>(&s));
    return s.second;
}

#pragma once
// Finds the radio pop-up the tray program shows, for the benchmarks that drive it.
#include <windows.h>

#include <cstring>

struct KadoDialogSearch {
    DWORD pid;
    bool visibleOnly;
    HWND found;
};

// A window procedure's calling convention: a lambda does not convert to it on i686.
inline BOOL CALLBACK MatchKadoPopupWindow(HWND hWnd, LPARAM param) {
    auto* search = reinterpret_cast<KadoDialogSearch*>(param);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(hWnd, &owner);
    char cls[16] = {};
    ::GetClassNameA(hWnd, cls, sizeof cls);
    if (owner != search->pid || strcmp(cls, "#32770") != 0) return TRUE;
    if (search->visibleOnly && !::IsWindowVisible(hWnd)) return TRUE;
    search->found = hWnd;
    return FALSE;
}

// A dialog window of process pid, also a hidden one (a pop-up exists hidden while it is
// set up), or null.
inline HWND KadoDialogWindow(DWORD pid) {
    KadoDialogSearch search{pid, false, nullptr};
    ::EnumWindows(MatchKadoPopupWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The visible dialog window of process pid, or null.
inline HWND KadoPopupWindow(DWORD pid) {
    KadoDialogSearch search{pid, true, nullptr};
    ::EnumWindows(MatchKadoPopupWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

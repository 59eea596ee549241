#pragma once
// The messages other processes send to the frame. An installed Kado runs with uiAccess,
// above the shell's integrity level, and Windows then drops every message from the shell
// that the window has not allowed: the taskbar's "TaskbarCreated" broadcast and the tray
// icon's callback. Exactly those two are allowed; everything else that reaches the frame
// comes from its own process or from the system.
#include <windows.h>

// "TaskbarCreated": the shell made its taskbar anew (after a restart, and on a change of
// the display's scaling); 0 when it could not be registered.
UINT TaskbarCreatedMessage();

// Allows the shell's messages to frame, tracing each one allowed; false, traced, when
// Windows refused one.
bool AllowShellMessages(HWND frame, UINT trayCallback);

// The system's call; tests put a recording stand-in here.
struct ShellMessageFilter {
    static BOOL(WINAPI* s_pfnChange)(HWND, UINT, DWORD, PCHANGEFILTERSTRUCT);
};

#pragma once
// How the restart action starts the new Kado for the user at the desktop. An installer
// run from an elevated prompt runs its actions with the administrator's full token, and a
// program they start would run elevated too: its keyboard hook, the help's browser and
// every box, with programs at the user's own level unable to reach it. So an elevated
// installer hands the start to the desktop's shell, which starts it as the desktop's
// user, unelevated; should that fail, nothing is started (Kado starts at the next logon).
// An installer that is not elevated starts it itself with ShellExecuteEx (CreateProcess
// is refused for a program whose manifest asks for uiAccess).
#include <windows.h>
#include <shellapi.h>

#include <string>

// Empty when the start was handed on; else the line for the installer's log that says
// why Kado was not started.
std::wstring StartForDesktopUser(const std::wstring& program);

// The system calls StartForDesktopUser makes; tests put stand-ins here.
struct DesktopUserStart {
    static BOOL(WINAPI* s_pfnGetTokenInformation)(HANDLE, TOKEN_INFORMATION_CLASS, LPVOID, DWORD,
                                                  PDWORD);
    static BOOL(WINAPI* s_pfnShellExecuteEx)(SHELLEXECUTEINFOW*);
    static HRESULT (*s_pfnShellExecuteOnDesktop)(const wchar_t*);
};

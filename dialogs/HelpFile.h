#pragma once
// The help launcher of the radio dialogs (their WM_HELP, the F1 key): opens the product's
// help document under the Program Files folder with the shell's "open" verb.
#include <windows.h>

// TRUE always, so a WM_HELP handler can return it and no further help processing runs.
BOOL OpenHelpFile();

// The shell calls OpenHelpFile makes; tests put recording stand-ins here.
struct HelpShell {
    static HRESULT(WINAPI* s_pfnGetFolderPath)(HWND, int, HANDLE, DWORD, LPSTR);
    static HINSTANCE(WINAPI* s_pfnExecute)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT);
};

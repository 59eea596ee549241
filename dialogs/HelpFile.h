#pragma once
// The help launcher of the radio dialogs (their WM_HELP, the F1 key): opens the product's
// help document under the Program Files folder with the shell's "open" verb.
//
// The shell's verb can take seconds (it may start a browser, load handlers, ask the
// network), and the calling thread runs the keyboard hook, which Windows removes when a
// key waits too long for it. So the document is opened from a short-lived thread of its
// own, in a COM apartment of that thread as the shell asks of its callers.
#include <windows.h>
#include <shellapi.h>

// TRUE always, so a WM_HELP handler can return it and no further help processing runs.
// Returns at once; the opening's result is traced by the thread that opens it.
BOOL OpenHelpFile();

// The shell calls OpenHelpFile makes; tests put recording stand-ins here.
struct HelpShell {
    static HRESULT(WINAPI* s_pfnGetFolderPath)(HWND, int, HANDLE, DWORD, LPSTR);
    static BOOL(WINAPI* s_pfnExecute)(SHELLEXECUTEINFOA*);
};

#include "dialogs/HelpFile.h"

#include <shellapi.h>
#include <shlobj.h>

#include "framework/CString.h"
#include "framework/Trace.h"

HRESULT(WINAPI* HelpShell::s_pfnGetFolderPath)(HWND, int, HANDLE, DWORD, LPSTR) =
    ::SHGetFolderPathA;
HINSTANCE(WINAPI* HelpShell::s_pfnExecute)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT) =
    ::ShellExecuteA;

BOOL OpenHelpFile() {
    char folder[MAX_PATH] = {};
    if (FAILED(HelpShell::s_pfnGetFolderPath(nullptr, CSIDL_PROGRAM_FILES, nullptr,
                                             SHGFP_TYPE_CURRENT, folder))) {
        // An empty path would make the shell open whatever it takes for the current folder.
        ::OutputDebugStringA("Can't get program files folder path!");
        return TRUE;
    }
    CString path;
    path.Format("%s\\Vantor\\Tovani\\tvHelp.mht", folder);
    // The user sees nothing when the document or a handler for it is missing; the trace
    // says what was asked for and what the shell answered (above 32 is success).
    const HINSTANCE result = HelpShell::s_pfnExecute(nullptr, "open", path, nullptr, nullptr, SW_SHOWNORMAL);
    Trace("OpenHelpFile: %s (shell result %d)", static_cast<const char*>(path),
          static_cast<int>(reinterpret_cast<INT_PTR>(result)));
    return TRUE;
}

#include "dialogs/HelpFile.h"

#include <objbase.h>
#include <shlobj.h>

#include <cstring>

#include "framework/CString.h"
#include "framework/Trace.h"

HRESULT(WINAPI* HelpShell::s_pfnGetFolderPath)(HWND, int, HANDLE, DWORD, LPSTR) =
    ::SHGetFolderPathA;
BOOL(WINAPI* HelpShell::s_pfnExecute)(SHELLEXECUTEINFOA*) = ::ShellExecuteExA;

// Takes the path (a new[] copy) and frees it.
static DWORD WINAPI OpenOnThread(LPVOID param) {
    char* path = static_cast<char*>(param);
    // What the shell's documentation asks of a thread that calls it.
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof info;
    // The thread ends right after the call: the shell must finish its work inside it.
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = "open";
    info.lpFile = path;
    info.nShow = SW_SHOWNORMAL;
    // The user sees nothing when the document or a handler for it is missing; the trace
    // says what was asked for and what the shell answered (above 32 is success).
    const BOOL opened = HelpShell::s_pfnExecute(&info);
    const DWORD error = opened ? 0 : ::GetLastError();
    Trace("OpenHelpFile: %s (shell result %d, error %lu)", path,
          static_cast<int>(reinterpret_cast<INT_PTR>(info.hInstApp)), error);
    if (SUCCEEDED(com)) ::CoUninitialize();
    delete[] path;
    return 0;
}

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
    char* copy = new char[path.GetLength() + 1];
    std::memcpy(copy, static_cast<const char*>(path), path.GetLength() + 1);
    HANDLE thread = ::CreateThread(nullptr, 0, OpenOnThread, copy, 0, nullptr);
    if (!thread) {
        TraceLastError("OpenHelpFile: no thread to open %s", copy);
        delete[] copy;
        return TRUE;
    }
    ::CloseHandle(thread);
    return TRUE;
}

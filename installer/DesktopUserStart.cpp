#include "installer/DesktopUserStart.h"

#include <cstdio>

#include "installer/DesktopShell.h"

BOOL(WINAPI* DesktopUserStart::s_pfnGetTokenInformation)(HANDLE, TOKEN_INFORMATION_CLASS, LPVOID,
                                                         DWORD, PDWORD) = ::GetTokenInformation;
BOOL(WINAPI* DesktopUserStart::s_pfnShellExecuteEx)(SHELLEXECUTEINFOW*) = ::ShellExecuteExW;
HRESULT (*DesktopUserStart::s_pfnShellExecuteOnDesktop)(const wchar_t*) = ShellExecuteOnDesktop;

namespace {

// Whether a program this process starts gets an elevated token: CreateProcess gives it
// the process's own. A token that cannot be asked counts as elevated, so that nothing is
// started with a token that may be.
bool StartsElevated() {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return true;
    TOKEN_ELEVATION elevation = {};
    DWORD size = 0;
    const BOOL asked = DesktopUserStart::s_pfnGetTokenInformation(token, TokenElevation, &elevation,
                                                                  sizeof elevation, &size);
    ::CloseHandle(token);
    return !asked || elevation.TokenIsElevated != 0;
}

std::wstring Hex(HRESULT hr) {
    wchar_t text[11];
    std::swprintf(text, sizeof text / sizeof text[0], L"0x%08lX", static_cast<unsigned long>(hr));
    return text;
}

}  // namespace

std::wstring StartForDesktopUser(const std::wstring& program) {
    if (StartsElevated()) {
        const HRESULT hr = DesktopUserStart::s_pfnShellExecuteOnDesktop(program.c_str());
        if (SUCCEEDED(hr)) return L"";
        return L"RestartKado: Kado is started only unelevated, and the desktop's shell cannot "
               L"start " + program + L" (error " + Hex(hr) + L"); it starts at the next logon";
    }
    SHELLEXECUTEINFOW run = {};
    run.cbSize = sizeof run;
    // The action's thread has no message loop and returns at once: the start is done
    // before the call returns. Kado itself is not waited for.
    run.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    run.lpVerb = L"open";
    run.lpFile = program.c_str();
    run.nShow = SW_SHOWNORMAL;
    if (DesktopUserStart::s_pfnShellExecuteEx(&run)) return L"";
    const DWORD error = ::GetLastError();
    return L"RestartKado: cannot start " + program + L" (error " + std::to_wstring(error) + L")";
}

// The installer's custom action (KadoSetup.dll) that starts the new tray program at the
// end of an upgrade that ended the running one. Kado.exe's manifest asks for uiAccess, and
// Windows refuses CreateProcess for such a program (ERROR_ELEVATION_REQUIRED), which is
// how the installer runs an executable custom action; the shell has it started through
// the Application Information service instead, never with an elevated token
// (DesktopUserStart.h). Immediate, so it runs as the user who ran the installation, in
// that user's session.
#include <windows.h>

#include <msi.h>
#include <msiquery.h>
#include <objbase.h>

#include <string>

#include "installer/DesktopUserStart.h"

namespace {

// A line in the installer's log; never shown.
void Log(MSIHANDLE install, const std::wstring& line) {
    PMSIHANDLE record = ::MsiCreateRecord(0);
    ::MsiRecordSetStringW(record, 0, line.c_str());
    ::MsiProcessMessage(install, INSTALLMESSAGE_INFO, record);
}

// Where the installer put Kado.exe; empty when it cannot tell.
std::wstring InstalledKado(MSIHANDLE install) {
    PMSIHANDLE record = ::MsiCreateRecord(0);
    ::MsiRecordSetStringW(record, 0, L"[#KadoExe]");
    wchar_t empty[1] = L"";
    DWORD size = 0;  // asked first: the call returns the length the path needs
    if (::MsiFormatRecordW(install, record, empty, &size) != ERROR_MORE_DATA) return L"";
    std::wstring path(++size, L'\0');
    if (::MsiFormatRecordW(install, record, &path[0], &size) != ERROR_SUCCESS) return L"";
    path.resize(size);
    return path;
}

}  // namespace

extern "C" __declspec(dllexport) UINT __stdcall RestartKado(MSIHANDLE install) {
    const std::wstring kado = InstalledKado(install);
    if (kado.empty()) {
        Log(install, L"RestartKado: the installer gives no path for Kado.exe");
        return ERROR_SUCCESS;
    }
    // The shell's calls may hand the work to extensions that need a single-threaded
    // apartment, and the desktop's shell is reached through COM.
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const std::wstring notStarted = StartForDesktopUser(kado);
    if (!notStarted.empty()) Log(install, notStarted);
    if (SUCCEEDED(com)) ::CoUninitialize();
    // Never fails the installation, which is complete: Kado then starts at the next logon.
    return ERROR_SUCCESS;
}

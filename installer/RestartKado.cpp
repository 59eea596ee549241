// The installer's custom action (KadoSetup.dll) that starts the new tray program at the
// end of an upgrade that ended the running one. Kado.exe's manifest asks for uiAccess, and
// Windows refuses CreateProcess for such a program (ERROR_ELEVATION_REQUIRED), which is
// how the installer runs an executable custom action; ShellExecuteEx has it started
// through the Application Information service instead. Immediate, so it runs as the user
// who ran the installation, in that user's session.
#include <windows.h>

#include <msi.h>
#include <msiquery.h>
#include <objbase.h>
#include <shellapi.h>

#include <string>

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
    // ShellExecuteEx may hand the work to shell extensions that need a single-threaded
    // apartment.
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    SHELLEXECUTEINFOW run = {};
    run.cbSize = sizeof run;
    // The action's thread has no message loop and returns at once: the start is done
    // before the call returns. Kado itself is not waited for.
    run.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    run.lpVerb = L"open";
    run.lpFile = kado.c_str();
    run.nShow = SW_SHOWNORMAL;
    if (!::ShellExecuteExW(&run)) {
        const DWORD error = ::GetLastError();
        Log(install, L"RestartKado: cannot start " + kado + L" (error " + std::to_wstring(error) + L")");
    }
    if (SUCCEEDED(com)) ::CoUninitialize();
    // Never fails the installation, which is complete: Kado then starts at the next logon.
    return ERROR_SUCCESS;
}

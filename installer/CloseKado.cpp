// The installer's custom action (KadoSetup.dll, in the package's Binary table): ends a
// running tray program before an uninstall or upgrade removes its files. It signals the
// same close event a "Kado Close" run sets, and unlike that run it waits for the end, so
// the program file is no longer in use when the installer checks it. A Kado it ended is
// noted in the installation's property KadoClosed, on which an upgrade starts the new
// Kado again at its end. A Kado found but not signalled (its event refused the open) is
// told in the installation's log, and the action then ends with a failure the installer
// notes and goes past.
#include <windows.h>

#include <msi.h>
#include <msiquery.h>

#include <cstdio>
#include <string>

#include "core/KadoContract.h"
#include "framework/Trace.h"

// Long enough for the tray program to take its icon down and leave its message loop.
enum : DWORD { CLOSE_WAIT_MS = 10000 };

namespace {

std::string Property(MSIHANDLE install, const char* name) {
    char value[64] = {};
    DWORD size = sizeof value;
    if (::MsiGetPropertyA(install, name, value, &size) != ERROR_SUCCESS) return "";
    return value;
}

// The removal of the old product within an upgrade: the upgrading package has ended Kado
// already and may have started the new one. Windows says so in UPGRADINGPRODUCTCODE; Wine
// does not, and removes the old product last, when the new one is already registered
// under the same upgrade code.
bool RemovedByAnUpgrade(MSIHANDLE install) {
    if (Property(install, "REMOVE") != "ALL") return false;
    if (!Property(install, "UPGRADINGPRODUCTCODE").empty()) return true;
    const std::string upgradeCode = Property(install, "UpgradeCode");
    const std::string self = Property(install, "ProductCode");
    char product[39];
    for (DWORD i = 0;
         ::MsiEnumRelatedProductsA(upgradeCode.c_str(), 0, i, product) == ERROR_SUCCESS; ++i)
        if (self != product) return true;
    return false;
}

// A line in the installation's log.
void Log(MSIHANDLE install, const char* text) {
    MSIHANDLE record = ::MsiCreateRecord(0);
    ::MsiRecordSetStringA(record, 0, text);
    ::MsiProcessMessage(install, INSTALLMESSAGE_INFO, record);
    ::MsiCloseHandle(record);
}

}  // namespace

extern "C" __declspec(dllexport) UINT __stdcall CloseKado(MSIHANDLE install) {
    if (RemovedByAnUpgrade(install)) return ERROR_SUCCESS;
    HWND frame = ::FindWindowA(KADO_WINDOW_CLASS, nullptr);
    if (!frame) return ERROR_SUCCESS;  // not running in this session
    DWORD pid = 0;
    ::GetWindowThreadProcessId(frame, &pid);
    HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (!process) TraceLastError("CloseKado: cannot wait for the tray program");
    HANDLE event = ::OpenEventA(EVENT_MODIFY_STATE, FALSE, KADO_CLOSE_EVENT);
    if (!event || !::SetEvent(event)) {
        const DWORD error = ::GetLastError();
        TraceLastError("CloseKado: the tray program could not be told to end");
        char line[160];
        snprintf(line, sizeof line,
                 "CloseKado: the running Kado could not be told to end (error %lu); its "
                 "files may be in use.",
                 static_cast<unsigned long>(error));
        Log(install, line);
        if (event) ::CloseHandle(event);
        if (process) ::CloseHandle(process);
        // The action is one whose result the installer notes in its log and goes past
        // (type 65): a program still running is the installer's usual files-in-use case.
        return ERROR_INSTALL_FAILURE;
    }
    ::CloseHandle(event);
    if (process) {
        if (::WaitForSingleObject(process, CLOSE_WAIT_MS) != WAIT_OBJECT_0)
            TraceLastError("CloseKado: the tray program did not end");
        else if (::MsiSetPropertyA(install, "KadoClosed", "1") != ERROR_SUCCESS)
            TraceLastError("CloseKado: cannot note that Kado was ended");
        ::CloseHandle(process);
    }
    // Never fails the installation: a program still running is the installer's usual
    // files-in-use case.
    return ERROR_SUCCESS;
}

// The installer's custom action (KadoSetup.dll, in the package's Binary table): ends a
// running tray program before an uninstall or upgrade removes its files. It signals the
// same close event a "Kado Close" run sets, and unlike that run it waits for the end, so
// the program file is no longer in use when the installer checks it. A Kado it ended is
// noted in the installation's property KadoClosed, on which an upgrade starts the new
// Kado again at its end.
#include <windows.h>

#include <msi.h>
#include <msiquery.h>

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
    if (event) {
        ::SetEvent(event);
        ::CloseHandle(event);
    } else {
        TraceLastError("CloseKado: no close event");
    }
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

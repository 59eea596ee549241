// The installer's custom action (KadoSetup.dll, in the package's Binary table): ends a
// running tray program before an uninstall or upgrade removes its files. It signals the
// same close event a "Kado Close" run sets, and unlike that run it waits for the end, so
// the program file is no longer in use when the installer checks it.
#include <windows.h>

#include <msi.h>

#include "core/KadoContract.h"
#include "core/Trace.h"

// Long enough for the tray program to take its icon down and leave its message loop.
enum : DWORD { CLOSE_WAIT_MS = 10000 };

extern "C" __declspec(dllexport) UINT __stdcall CloseKado(MSIHANDLE) {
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
        ::CloseHandle(process);
    }
    // Never fails the installation: a program still running is the installer's usual
    // files-in-use case.
    return ERROR_SUCCESS;
}

#include "tray/CSingleInstance.h"

#include "framework/Trace.h"

BOOL CSingleInstance::IsFirstInstance(LPCSTR name) {
    HANDLE mutex = ::CreateMutexA(nullptr, TRUE, name);
    // Otherwise the run would end as quietly as a second instance does.
    if (!mutex) TraceLastError("CSingleInstance: cannot create the mutex %s", name);
    return mutex != nullptr && ::GetLastError() != ERROR_ALREADY_EXISTS;
}

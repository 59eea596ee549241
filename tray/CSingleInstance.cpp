#include "tray/CSingleInstance.h"

BOOL CSingleInstance::IsFirstInstance(LPCSTR name) {
    HANDLE mutex = ::CreateMutexA(nullptr, TRUE, name);
    return mutex != nullptr && ::GetLastError() != ERROR_ALREADY_EXISTS;
}

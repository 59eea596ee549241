#include "core/NamedMutexLock.h"

NamedMutexLock::NamedMutexLock(const char* name, DWORD timeoutMs, SECURITY_ATTRIBUTES* security,
                               WaitFunction wait)
    : m_hMutex(::CreateMutexExA(security, name, 0, SYNCHRONIZE | MUTEX_MODIFY_STATE)) {
    if (!m_hMutex) {
        m_dwError = ::GetLastError();
        return;
    }
    switch (wait(m_hMutex.get(), timeoutMs)) {
        case WAIT_OBJECT_0: m_outcome = LOCK_TAKEN; break;
        case WAIT_ABANDONED: m_outcome = LOCK_ABANDONED; break;
        case WAIT_TIMEOUT: m_outcome = LOCK_TIMED_OUT; break;
        default: m_dwError = ::GetLastError(); break;
    }
}

NamedMutexLock::~NamedMutexLock() {
    if (IsOwned()) ::ReleaseMutex(m_hMutex.get());
}

DWORD NamedMutexLock::PlainWait(HANDLE object, DWORD timeoutMs) {
    return ::WaitForSingleObject(object, timeoutMs);
}

#include "core/NamedMutexLock.h"

NamedMutexLock::NamedMutexLock(const char* name, DWORD timeoutMs, WaitFunction wait)
    : m_hMutex(::CreateMutexA(nullptr, FALSE, name)) {
    if (!m_hMutex) return;
    const DWORD result = wait(m_hMutex.get(), timeoutMs);
    m_bOwned = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
}

NamedMutexLock::~NamedMutexLock() {
    if (m_bOwned) ::ReleaseMutex(m_hMutex.get());
}

DWORD NamedMutexLock::PlainWait(HANDLE object, DWORD timeoutMs) {
    return ::WaitForSingleObject(object, timeoutMs);
}

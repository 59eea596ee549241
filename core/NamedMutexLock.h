#pragma once
// Holds a session-wide named mutex for as long as the object lives. The wait is bounded: a
// holder that has stopped (a debugger, a hung library) must not freeze every other user,
// who then goes on unlocked. A mutex its holder abandoned counts as taken.
#include <windows.h>

#include "core/Ownership.h"

class NamedMutexLock {
public:
    // How the wait is made, with WaitForSingleObject's results; by default a plain wait.
    using WaitFunction = DWORD (*)(HANDLE object, DWORD timeoutMs);

    NamedMutexLock(const char* name, DWORD timeoutMs, WaitFunction wait = PlainWait);
    ~NamedMutexLock();
    NamedMutexLock(const NamedMutexLock&) = delete;
    NamedMutexLock& operator=(const NamedMutexLock&) = delete;

    bool IsOwned() const { return m_bOwned; }

private:
    static DWORD PlainWait(HANDLE object, DWORD timeoutMs);

    UniqueHandle m_hMutex;
    bool m_bOwned = false;
};

#pragma once
// Holds a named mutex for as long as the object lives. The wait is bounded: a holder that
// has stopped (a debugger, a hung library) must not freeze every other user, who then goes
// on unlocked. A mutex its holder abandoned counts as taken. The mutex is opened with the
// rights to wait on it and release it and no more, so a descriptor that grants only those
// (see core/ObjectSecurity.h) does not refuse it.
#include <windows.h>

#include "core/Ownership.h"

// How the lock was or was not taken.
enum LockOutcome {
    LOCK_TAKEN,
    LOCK_ABANDONED,  // taken from a holder that ended without releasing it
    LOCK_REFUSED,    // the mutex could not be created, opened or waited on
    LOCK_TIMED_OUT,  // another holder kept it past the bound
};

class NamedMutexLock {
public:
    // How the wait is made, with WaitForSingleObject's results; by default a plain wait.
    using WaitFunction = DWORD (*)(HANDLE object, DWORD timeoutMs);

    // security: the descriptor the mutex gets when this creates it; null for the default.
    NamedMutexLock(const char* name, DWORD timeoutMs, SECURITY_ATTRIBUTES* security = nullptr,
                   WaitFunction wait = PlainWait);
    ~NamedMutexLock();
    NamedMutexLock(const NamedMutexLock&) = delete;
    NamedMutexLock& operator=(const NamedMutexLock&) = delete;

    bool IsOwned() const { return m_outcome == LOCK_TAKEN || m_outcome == LOCK_ABANDONED; }
    LockOutcome Outcome() const { return m_outcome; }
    // The system's error when the lock was refused, else 0.
    DWORD Error() const { return m_dwError; }

private:
    static DWORD PlainWait(HANDLE object, DWORD timeoutMs);

    UniqueHandle m_hMutex;
    LockOutcome m_outcome = LOCK_REFUSED;
    DWORD m_dwError = 0;
};

#pragma once
// Holds one synchronisation object for a scope.
// Guarantees: IsLocked is TRUE exactly between a successful Lock and the next Unlock; Unlock
// gives the object back only when this lock holds it; the destructor unlocks.
#include "framework/CSyncObject.h"

class CSingleLock {
public:
    explicit CSingleLock(CSyncObject* object, BOOL initialLock = FALSE);
    ~CSingleLock();
    CSingleLock(const CSingleLock&) = delete;
    CSingleLock& operator=(const CSingleLock&) = delete;

    BOOL Lock(DWORD timeout = INFINITE);
    BOOL Unlock();
    BOOL IsLocked() const { return m_bAcquired; }

private:
    CSyncObject* m_pObject;
    BOOL m_bAcquired = FALSE;
};
